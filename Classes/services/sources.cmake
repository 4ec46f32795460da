# JNI bridges to the Java components, the ads and analytics facades.
foreach(src JNIHelper JNIBridge CrossApiJNI CrossApi
            ViewAdsJNI FullScreenAdsJNI
            BannerAds BannerAdsJNI RectAds RectAdsJNI InterstitialAds InterstitialAdsJNI
            CrosspromoAds CrosspromoAdsJNI RewardedAds RewardedAdsJNI QRVNativeAds NativeBannerAdsJNI
            AdsManager AnalyticsJNI Analytics EventHelper)
  list(APPEND GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${src}.cpp)
endforeach()
# More games, system functions, news and permissions bridges and their facades.
foreach(src MoreGamesJNI QRVMoreGameManager SystemFunctionJNI QRVInternalLibManager NewBlastJNI
            RuntimePermissionJNI RuntimePermissionManager QRVFileUtility QRVMoreGameButton)
  list(APPEND GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${src}.cpp)
endforeach()
