# Java stand-ins of the host and the components.
foreach(src
    com/clinic/standins/Recorder
    com/clinic/standins/NativeLibrary
    com/clinic/standins/AdsStandin
    com/clinic/standins/FullScreenAdsStandin
    com/clinic/standins/BannerKindAdsStandin
    com/clinic/standins/Standins
    com/clinic/standins/partial/BannerAdsWithoutRemove
    com/clinic/standins/partial/AnalyticsWithoutGetDebugMode
    com/clinic/standins/partial/CrossApiWithoutPlatformCode
    com/clinic/standins/partial/SystemFunctionWithoutDensity
    com/common/android/ads/jni/BannerAdsJni
    com/common/android/ads/jni/RectAdsJni
    com/common/android/ads/jni/InterstitialAdsJni
    com/common/android/ads/jni/CrosspromoAdsJni
    com/common/android/ads/jni/RewardedAdsJni
    com/common/android/ads/jni/NativeBannerAdsJni
    com/common/android/analyticscenter/AnalyticsCenterJni
    com/plumbrook/android_tavelmend/CrossApi
    com/plumbrook/android_tavelmend/AppActivity
    com/common/android/system/SystemFunction
    com/common/android/moregame/MoreGamesJni
    com/common/android/newsblast/NewsBlast
    com/common/android/permission/PermissionJNI)
  list(APPEND CLINIC_JAVA_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${src}.java)
endforeach()
