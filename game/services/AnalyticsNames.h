/*
 * Holds the event names and parameter keys that the analytics reports send. AnalyticsReporter
 * derives from this struct, so its report methods and those of AnalyticsManager can use the
 * constants without a qualifier. The constants are views of string literals, which live as long as
 * the program, so passing them around needs no copy. Send receives the text and not the C++ name:
 * renaming a constant leaves the reports as they are, while editing its text changes the event or
 * key that is reported.
 */
#pragma once

#include <string_view>

namespace game {

// The analytics vocabulary both reporters share: event and parameter names.
struct AnalyticsNames {
    // Events with parameters.
    static constexpr std::string_view UnlockSector = "unlock_sector";
    static constexpr std::string_view UnlockLocation = "unlock_location";
    static constexpr std::string_view UpgradeSector = "upgrade_sector";
    static constexpr std::string_view FlyingObjectBought = "flying_object_bought";
    // Sent by AnalyticsManager's own ReportFlyingObjectSell, while the bought event comes from the
    // shared base class. Both carry the id under "flying_object_id".
    static constexpr std::string_view FlyingObjectSold = "flying_object_sold";
    static constexpr std::string_view AttemptToPurchase = "attempt_to_purchase";
    static constexpr std::string_view PurchaseCompleted = "purchase_completed";
    static constexpr std::string_view WatchAd = "watch_ad";
    static constexpr std::string_view LocationPlayed = "location_played";
    static constexpr std::string_view LocationFailed = "location_failed";
    static constexpr std::string_view FiveStars = "five_stars";
    // This event and the used one below carry their amount as text under "value"; only the event
    // name tells them apart.
    static constexpr std::string_view PremiumCurrencyAdded = "premium_currency_added";
    static constexpr std::string_view PremiumCurrencyUsed = "premium_currency_used";
    static constexpr std::string_view MapDecorationBought = "map_decoration_bought";
    static constexpr std::string_view QuestCompleted = "quest_completed";
    // The text differs from the constant's name: ReportVideoWatched sends "video_watched".
    static constexpr std::string_view InGameVideoWatched = "video_watched";
    static constexpr std::string_view ReadNews = "read_news";
    static constexpr std::string_view CollectNews = "collect_news";
    static constexpr std::string_view SpecialPromotion = "special_promotion";
    static constexpr std::string_view CollectCollection = "collect_collection";
    static constexpr std::string_view BuyLibraryStoryPart = "buy_library_story_part";
    static constexpr std::string_view ReadLibraryStoryPart = "read_library_story_part";
    static constexpr std::string_view SpendSpecialCurrency = "spend_special_currency";
    // Carries the seconds as an integer and no part id, unlike the buy and read events above.
    static constexpr std::string_view ReadingTimeLibraryStoryPart =
        "reading_time_library_story_part";
    static constexpr std::string_view UseBook = "use_book";
    // ReportBookReroll sends this one, with the price as an integer under "price".
    static constexpr std::string_view ChangeBookReward = "change_book_reward";
    static constexpr std::string_view HoReelUse = "ho_reel_use";
    static constexpr std::string_view CollectRewardForReading = "collect_reward_for_reading";
    static constexpr std::string_view MonetizrShopClickedItem = "monetizr_shop_clicked_item";
    static constexpr std::string_view SafeStateAfterIconClicked = "safe_state_after_icon_clicked";
    // The challenge events send a single parameter, so the location id or star count is joined to
    // the challenge id instead of getting a key of its own.
    static constexpr std::string_view ChallengeLocationPlayed = "challenge_location_played";
    static constexpr std::string_view ChallengeStars = "challenge_stars";
    static constexpr std::string_view ChallengeLocationFailed = "challenge_location_failed";

    // Events without parameters.
    static constexpr std::string_view FacebookLogin = "facebook_login";
    static constexpr std::string_view TutorialCompleted = "tutorial_completed";
    static constexpr std::string_view SkipTutorial = "skip_tutorial";
    // CheckSessionTime sends the three session events, at most one per check and the shortest
    // first, from 600, 1200 and 1800 seconds on.
    static constexpr std::string_view Session10Minutes = "session_10_minutes";
    static constexpr std::string_view Session20Minutes = "session_20_minutes";
    static constexpr std::string_view Session30Minutes = "session_30_minutes";
    static constexpr std::string_view RewardedVideoComplete = "rewarded_video_complete";
    static constexpr std::string_view InAppPurchase = "inapp_purchase_{0}";
    static constexpr std::string_view ShareEvent = "share_event";
    static constexpr std::string_view GameFinishedEvent = "game_finished_window";
    static constexpr std::string_view GardenTempleSecondPortUnlocked =
        "garden_temple_second_port_unlocked";
    static constexpr std::string_view SaveError = "save_error";
    static constexpr std::string_view PrestigeIconClicked = "prestige_icon_clicked";
    static constexpr std::string_view InfinityEnergy = "infinity_energy";
    static constexpr std::string_view CollectionPromotion = "collection_promotion";
    static constexpr std::string_view NoEnergy = "no_energy";
    static constexpr std::string_view NewsletterFacebookProfile = "newsletter_facebook_profile";
    static constexpr std::string_view NewsletterBoardGamePage = "newsletter_board_game_page";
    static constexpr std::string_view OpenHelp = "open_help";
    static constexpr std::string_view CampaignNewsletterOpened = "campaign_newsletter_opened";
    static constexpr std::string_view CampaignNewsletterInvest = "campaign_newsletter_invest";
    static constexpr std::string_view ReturnToGameGift = "return_to_game_gift";

    // Parameters.
    static constexpr std::string_view SectorIdParam = "sector_id";
    // Shared by the unlock, played, failed and five stars events of a location, so a change of
    // this text affects all four.
    static constexpr std::string_view LocationIdParam = "location_id";
    static constexpr std::string_view UpgradeLevelParam = "upgrade_level";
    static constexpr std::string_view FlyingObjectIdParam = "flying_object_id";
    static constexpr std::string_view ProductIdParam = "product_id";
    static constexpr std::string_view BookTypeParam = "book_type";
    static constexpr std::string_view CollectionIdParam = "collection_id";
    // Has the same text as SpecialCurrencySourceParam. No report sends both, so the key stays
    // unique within an event. ReportCollectRewardForReading uses this constant too.
    static constexpr std::string_view WatchAdSourceParam = "source";
    static constexpr std::string_view SpecialCurrencySourceParam = "source";
    static constexpr std::string_view PriceParam = "price";
    static constexpr std::string_view MapDecorationIdParam = "map_decoration_id";
    static constexpr std::string_view QuestIdParam = "quest_id";
    static constexpr std::string_view VideoIdParam = "video_id";
    static constexpr std::string_view NewsIdParam = "news_id";
    static constexpr std::string_view SpecialPromotionIdParam = "special_promotion_id";
    static constexpr std::string_view LibraryStoryPartIdParam = "library_story_part_id";
    static constexpr std::string_view ValueParam = "value";
    static constexpr std::string_view TimeInSecondsParam = "time_in_seconds";
    // A parameter key like its neighbours, though without their ending; ReportHoReelUse sends it.
    static constexpr std::string_view Action = "action";
    static constexpr std::string_view MonetizrItemParam = "monetizr_item";
    // The value is more than a state: it is the safe's id followed by "_filled" or "_unfilled".
    static constexpr std::string_view SafeStateParam = "safe_state";
    // The value starts with the challenge id, then has an underscore and a location id or star
    // count, such as "c1_l2" or "c1_3".
    static constexpr std::string_view ChallengeIdParam = "challenge_id";
};

}  // namespace game
