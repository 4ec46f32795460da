#pragma once

// Advertisement kinds the ads manager knows.
enum ADS_TYPE {
    ADS_BANNER = 0xAA0,
    ADS_RECT = 0xAA1,
    ADS_INTERSTITIAL = 0xAA2,
    ADS_CROSSPROMO = 0xAA3,
    ADS_REWARDED = 0xAA4,
};

// Banner placement; the values are the Java component's and pass through as Java ints.
enum LAYOUT_TYPE {
    kLayoutTopLeft = 0,
    kLayoutTopCenter = 1,
    kLayoutTopRight = 2,
    kLayoutBottomLeft = 3,
    kLayoutBottomCenter = 4,
    kLayoutBottomRight = 5,
};

// Native-banner templates; the values are the Java component's.
enum NativeAdsLayoutType {
    kNativeAdsSmall = 0,
    kNativeAdsMedium = 1,
    kNativeAdsLarge = 2,
};
