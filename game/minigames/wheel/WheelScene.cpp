/*
 * Builds the whole wheel scene in code: camera, screen canvas, offers, counters, opening animation
 * and windows. RegisterWheelOfFortuneScene hands Build to the scene manager, and Build leaves
 * references to what it makes in an ElementsHolder and the managers. The wheel itself is not made
 * there: GameCreator receives BuildWheel as a function, and the GameController in that wheel
 * receives BuildSector, BuildStud and BuildDrawnItem the same way. Components are added first and
 * their fields filled afterwards, so each builder opens an AwakeBatch before it adds any.
 */
#include "game/minigames/wheel/WheelScene.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/WheelLayout.h"
#include "game/minigames/wheel/WheelSession.h"
#include "game/minigames/wheel/WheelWindows.h"
#include "game/shop/ui/ShopResourceSlot.h"
#include "game/ui/UiCanvas.h"

#include <memory>

namespace game::WOF {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using L = ResourceLoader::LoaderType;
using R = Config::Resources;

// Sizes both the rim's picture and the circle that takes the finger, so the wheel can be grabbed
// exactly as far out as it is drawn.
constexpr float kRimRadius = 500.0f;
// Distance from the wheel's centre to the point the pointer hangs from, 40 outside the rim.
constexpr float kPointerPivot = 540.0f;
constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

// Both anchors and the pivot sit in the middle, so pos is measured from the parent's centre to the
// new object's centre.
engine::RectTransform* Centered(const std::string& name, engine::Transform* parent, Vec2 pos,
                                Vec2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

engine::Image* Wheel(const std::string& name, engine::Transform* parent, Vec2 pos, Vec2 size,
                     const char* sprite, engine::Color fallback = P::WHITE) {
    engine::Image* image =
        P::Picture(name, parent, pos, size, L::WHEEL_OF_FORTUNE, sprite, fallback);
    // Fills the given size exactly, even if the picture has other proportions; BuildDrawnItem
    // turns this back on for prizes.
    image->preserveAspect = false;
    return image;
}

// The wheel's sprites through the game's asset manager.
engine::SpritePtr WheelArt(const std::string& name) {
    // Gives null when there is no asset manager. It is passed by address to WheelLayout's dressing
    // functions, so its signature has to stay in step with theirs.
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(L::WHEEL_OF_FORTUNE, name) : nullptr;
}

engine::RectTransform* Rect(engine::Component* c) {
    // Gives null if the transform is not a RectTransform. The callers pass groups made by Panel,
    // which sit on one.
    return dynamic_cast<engine::RectTransform*>(c->transform());
}

// Particles shrink from 14 to 2 and fade to clear over 0.8 seconds. A rate of 0 makes a silent
// emitter for a caller that sets the rate itself.
engine::ParticleSystem* Sparkle(engine::Transform* parent, const std::string& name, Vec2 pos,
                                float rate) {
    engine::RectTransform* rt = Centered(name, parent, pos, {10.0f, 10.0f});
    auto* p = rt->gameObject()->AddComponent<engine::ParticleSystem>();
    p->rate = rate;
    p->lifetime = 0.8f;
    p->speed = 60.0f;
    p->startSize = 14.0f;
    p->endSize = 2.0f;
    p->startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    p->endColor = {1.0f, 0.9f, 0.4f, 0.0f};
    return p;
}

engine::CanvasGroup* Panel(const std::string& name, engine::Transform* parent, Vec2 anchor,
                           Vec2 pivot, Vec2 pos, Vec2 size, bool plate) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    // Both anchors are the same point, so the panel keeps its fixed size whatever the screen's.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    if (plate) {
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        image->SetColor({0.16f, 0.10f, 0.22f, 0.85f});
        // The plate is only a background and lets taps through to what lies beneath.
        image->raycastTarget = false;
    }
    // Returned in place of the transform, so the caller can fade or block the panel as a whole.
    return rt->gameObject()->AddComponent<engine::CanvasGroup>();
}

// A resource counter: the resource's icon and its amount.
ShopResourceSlot* Counter(engine::Transform* parent, R type, Vec2 pos) {
    engine::RectTransform* rt =
        Centered(std::string("Counter_") + std::string(Config::ResourceName(type)), parent, pos,
                 {300.0f, 110.0f});
    // The icon's name is derived from the resource's: a resource called WOOD would look for
    // icon_wood.
    std::string icon = "icon_" + std::string(Config::ResourceName(type));
    for (char& c : icon) {
        // The cast to unsigned char matters, since tolower is undefined for negative values, which
        // a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    P::Picture("Icon", rt, {-95.0f, 0.0f}, {96.0f, 96.0f}, L::RESOURCE, icon);
    engine::Text* value = P::Label("Value", rt, {55.0f, 0.0f}, {180.0f, 90.0f}, 52, P::WHITE,
                                   nullptr, engine::TextAnchor::MiddleLeft);
    auto* slot = rt->gameObject()->AddComponent<ShopResourceSlot>();
    slot->type = type;
    slot->value = engine::Ref<engine::Text>(value);
    slot->isOnWheelOfFortune = true;
    return slot;
}

std::vector<engine::Ref<ShopResourceSlot>> Counters(engine::Transform* parent,
                                                    std::initializer_list<R> types) {
    std::vector<engine::Ref<ShopResourceSlot>> out;
    const float step = 125.0f;
    // Centres the column on the parent. Four counters stand at 187.5, 62.5, -62.5 and -187.5, two
    // at 62.5 and -62.5. Each is 110 high, so the step of 125 leaves 15 between them.
    float y = step * (static_cast<float>(types.size()) - 1.0f) / 2.0f;
    for (R type : types) {
        out.emplace_back(Counter(parent, type, {0.0f, y}));
        y -= step;
    }
    return out;
}

// Grows the wheel from 0.6 of its size to full over the first three quarters of the time and fades
// the backdrop in over the first half. An event at the very end tells that the opening is done.
std::shared_ptr<engine::AnimationClip> OpeningClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Open");
    const float t = WheelScene::OPENING_SECONDS;
    for (const char* axis : {"localScale.x", "localScale.y"}) {
        // The curves find their targets by object name, so this and Backdrop below must match the
        // names given in Build.
        clip->AddCurve("WheelOfFortuneContainer", axis,
                       engine::AnimationCurve::Linear(0.0f, 0.6f * WheelScene::WHEEL_SCALE,
                                                      t * 0.75f, WheelScene::WHEEL_SCALE));
    }
    // Ends at 0.92, the alpha of the backdrop's own colour in Build; change the two together.
    clip->AddCurve("Backdrop", "alpha",
                   engine::AnimationCurve::Linear(0.0f, 0.0f, t * 0.5f, 0.92f));
    // The curves end at three quarters of the time, so the length is set to reach the event at t.
    clip->SetLength(t);
    engine::AnimationEvent done;
    done.time = t;
    done.function = "Dispatch";
    clip->AddEvent(done);
    return clip;
}

}  // namespace

engine::GameObject* WheelScene::BuildStud(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::GameObject* stud = WheelLayout::DressStud(parent, &WheelArt);
    // WheelStud listens to a physics shape on its own object and stays silent without one, so that
    // shape has to come from DressStud.
    stud->AddComponent<WheelStud>();
    return stud;
}

engine::GameObject* WheelScene::BuildSector(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = Centered("Sector", parent, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* slot = root->gameObject()->AddComponent<WheelSlot>();
    // The slot has to exist before this call, which fills in its parts; _innerContainer is read
    // straight after.
    WheelLayout::DressSector(root, slot, &WheelArt);
    // Under the inner container the sparkle sits with the icon and shares the scale that FitIcon
    // gives it.
    engine::ParticleSystem* sparkle =
        Sparkle(slot->_innerContainer.Get(), "Particles", {0.0f, 0.0f}, 0.0f);
    sparkle->looping = false;
    sparkle->duration = 0.3f;
    // Replaces the 0 passed above. At 30 per second for 0.3 seconds a burst is about 9 particles.
    sparkle->rate = 30.0f;
    // WheelSlot's ParticleLoop starts each burst, so none should play by itself.
    sparkle->playOnAwake = false;
    slot->_particles = engine::Ref<engine::ParticleSystem>(sparkle);
    return root->gameObject();
}

engine::GameObject* WheelScene::BuildDrawnItem(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::Image* image = Wheel("DrawnItem", parent, {0.0f, 0.0f}, {140.0f, 140.0f}, "");
    image->preserveAspect = true;
    auto* item = image->gameObject()->AddComponent<DrawnItem>();
    // A child of the prize, so it travels with it until DrawnItem::StopParticles detaches it.
    engine::ParticleSystem* sparkle = Sparkle(image->transform(), "Particles", {0.0f, 0.0f}, 40.0f);
    item->_particles = engine::Ref<engine::ParticleSystem>(sparkle);
    return image->gameObject();
}

// Puts together the spinner, the pointer with its detector, and the start and end points of the
// prize's flight, then wires them into the controller. Sectors and studs are not made here; the
// controller gets the functions that build them.
engine::GameObject* WheelScene::BuildWheel(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = Centered("Wheel", parent, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* controller = root->gameObject()->AddComponent<GameController>();

    // The spinner: rim art, sectors, studs and hub turn together.
    engine::Image* rim =
        Wheel("Spinner", root, {0.0f, 0.0f}, {kRimRadius * 2.0f, kRimRadius * 2.0f}, "wof_rim",
              {0.45f, 0.26f, 0.14f, 1.0f});
    engine::GameObject* spinnerGo = rim->gameObject();
    auto* body = spinnerGo->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 0.0f;
    // This damping slows a released wheel down to the speed at which WheelSpinner reports the
    // stop; a lower value makes longer spins.
    body->SetAngularDamping(0.9f);
    // This circle only gives the body its mass. With no category and no mask it collides with
    // nothing, so the pointer and the detector never meet it.
    auto* mass = spinnerGo->AddComponent<engine::CircleShape2D>();
    mass->radius = 450.0f;
    mass->density = 0.05f;
    mass->categoryBits = 0;
    mass->maskBits = 0;
    auto* hinge = spinnerGo->AddComponent<engine::RevoluteJoint2D>();
    hinge->SetMaxMotorTorque(20000.0f);
    // Used for finger hits alone, through WheelSpinner::GetFingerHitPoint; it is separate from the
    // physics circle above.
    auto* hit = spinnerGo->AddComponent<engine::CircleCollider2D>();
    hit->SetRadius(kRimRadius);
    auto* spinner = spinnerGo->AddComponent<WheelSpinner>();
    spinner->_hinge = engine::Ref<engine::RevoluteJoint2D>(hinge);
    spinner->_body = engine::Ref<engine::Rigidbody2D>(body);
    spinner->_collider = engine::Ref<engine::CircleCollider2D>(hit);
    // A child of the rim, so the studs turn with the wheel and can strike the pointer.
    engine::RectTransform* studs = Centered("Studs", rim->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    Wheel("Hub", rim->transform(), {0.0f, 0.0f}, {170.0f, 170.0f}, "wof_hub",
          {0.8f, 0.6f, 0.3f, 1.0f});

    // The pointer hangs from its pivot above the rim and springs back.
    engine::Image* pointerImage = Wheel("Pointer", root, {0.0f, kPointerPivot}, {90.0f, 130.0f},
                                        "wof_pointer", {0.85f, 0.2f, 0.2f, 1.0f});
    // Moves the pivot up to 0.7 of the height: of 130, 39 lie above the hanging point and 91
    // below.
    pointerImage->rectTransform()->SetPivot({0.5f, 0.7f});
    // Set again after the pivot, so that the hanging point and not the picture's middle stands at
    // kPointerPivot.
    pointerImage->rectTransform()->SetAnchoredPosition({0.0f, kPointerPivot});
    engine::GameObject* pointerGo = pointerImage->gameObject();
    auto* pointerBody = pointerGo->AddComponent<engine::Rigidbody2D>();
    pointerBody->gravityScale = 0.0f;
    pointerBody->SetAngularDamping(2.0f);
    auto* pointerShape = pointerGo->AddComponent<engine::PolygonShape2D>();
    // Points are measured from the pivot. The tip lies 80 below it, which is 460 from the wheel's
    // centre, well inside the rim's 500.
    pointerShape->points = {{-20.0f, 12.0f}, {0.0f, -80.0f}, {20.0f, 12.0f}};
    pointerShape->density = 1.0f;
    pointerShape->categoryBits = WheelLayers::POINTER;
    // The pointer reacts to studs alone; sectors pass under it without a push.
    pointerShape->maskBits = WheelLayers::STUD;
    auto* pointerHinge = pointerGo->AddComponent<engine::RevoluteJoint2D>();
    // Stops the swing at 65 degrees to either side, however hard a stud hits.
    pointerHinge->enableLimit = true;
    pointerHinge->lowerAngle = -65.0f;
    pointerHinge->upperAngle = 65.0f;
    // Weak on purpose of the spring: a stud must be able to push the pointer aside against this
    // torque, where the wheel's own motor has 20000.
    pointerHinge->SetMaxMotorTorque(1.5f);
    // Stays on from the start, because WheelPointer::Update sets only the motor's speed and never
    // switches it on.
    pointerHinge->SetMotorEnabled(true);
    auto* pointer = pointerGo->AddComponent<WheelPointer>();
    pointer->_body = engine::Ref<engine::Rigidbody2D>(pointerBody);
    pointer->_hinge = engine::Ref<engine::RevoluteJoint2D>(pointerHinge);
    pointer->_collider = engine::Ref<engine::PhysicsShape2D>(pointerShape);
    pointer->_image = engine::Ref<engine::Image>(pointerImage);
    // Starts at rate 0; WheelPointer::Update sets the rate from the pointer's swing.
    pointer->_cometParticles.emplace_back(
        Sparkle(pointerGo->transform(), "Comet", {0.0f, -60.0f}, 0.0f));
    // The detector sits under the pointer's tip, inside the sectors' reach.
    engine::RectTransform* detectorRt =
        Centered("Detector", pointerGo->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    // Local position counts from the pointer's pivot, while Centered counts from the picture's
    // middle, 26 lower. At 100 below the pivot the detector is 440 from the wheel's centre, within
    // the sectors' default collider radius of 460.
    detectorRt->SetLocalPosition({0.0f, -100.0f, 0.0f});
    auto* sensor = detectorRt->gameObject()->AddComponent<engine::CircleShape2D>();
    sensor->radius = 6.0f;
    // No density, so the sensor adds no weight to the pointer it hangs on.
    sensor->density = 0.0f;
    // A sensor reports what it overlaps without pushing it, so reading the sector does not slow
    // the wheel.
    sensor->isSensor = true;
    sensor->categoryBits = WheelLayers::DETECTOR;
    sensor->maskBits = WheelLayers::SECTOR;
    auto* detector = detectorRt->gameObject()->AddComponent<WheelDetector>();

    // Both points are children of the wheel, so the container's scale applies to their offsets
    // too.
    engine::RectTransform* entry = Centered("EntryPoint", root, {0.0f, 60.0f}, {0.0f, 0.0f});
    engine::RectTransform* exit = Centered("ExitPoint", root, {-820.0f, -420.0f}, {0.0f, 0.0f});

    controller->_wheelSpinner = engine::Ref<WheelSpinner>(spinner);
    controller->_wheelDetector = engine::Ref<WheelDetector>(detector);
    controller->_pointer = engine::Ref<WheelPointer>(pointer);
    controller->_studsContainer = engine::Ref<engine::RectTransform>(studs);
    // These are functions, not objects: nothing is built until they are called with a parent.
    controller->_sectorTemplate = &WheelScene::BuildSector;
    controller->_studTemplate = &WheelScene::BuildStud;
    controller->_drawnItemTemplate = &WheelScene::BuildDrawnItem;
    controller->_entryPoint = engine::Ref<engine::RectTransform>(entry);
    controller->_exitPoint = engine::Ref<engine::RectTransform>(exit);
    controller->_rewardScales = {{WheelOfFortune::Type::BOOK, {1.1f, 1.1f}},
                                 {WheelOfFortune::Type::COLLECTION, {1.0f, 1.0f}}};
    return root->gameObject();
}

// Makes the camera, then the wheel's canvas, then the windows' canvas, and last the manager that
// refers to all of them. Within a canvas the order of creation matters as well, since later
// children are drawn over earlier ones.
void WheelScene::Build() {
    engine::GameObject* cameraGo = engine::GameObject::Create("WheelOfFortuneCamera");
    cameraGo->SetTag("WheelOfFortuneCamera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    // An orthographic size is half the view's height, so one world unit matches one unit of the
    // reference height.
    camera->SetOrthographicSize(Config::REFERENCE_UI_HEIGHT / 2.0f);
    camera->SetDepth(50.0f);
    // With an empty mask the camera draws no objects and contributes just its background colour.
    camera->SetCullingMask(0);
    camera->SetBackgroundColor(engine::Color::FromRgba8(28, 18, 40));

    // Kept open to the end of Build, so the references between the components below are filled in
    // while it lasts.
    engine::AwakeBatch batch;
    engine::RectTransform* canvas = UiCanvas::Create("WheelOfFortuneCanvas", CANVAS_ORDER);
    auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    // Covers the scene beneath and takes every tap.
    engine::Image* backdrop = P::Picture("Backdrop", canvas, {0.0f, 0.0f}, {0.0f, 0.0f},
                                         L::WHEEL_OF_FORTUNE, "", {0.08f, 0.05f, 0.12f, 0.92f});
    // Replaces the zero size given above, so the backdrop covers the canvas on any screen shape.
    backdrop->rectTransform()->StretchToParent();
    backdrop->raycastTarget = true;

    auto* holder = canvas->gameObject()->AddComponent<ElementsHolder>();
    // The start hint, left of the wheel.
    engine::CanvasGroup* info = Panel("InfoContainer", canvas, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {-700.0f, 0.0f}, {440.0f, 300.0f}, true);
    P::Picture("Hand", info->transform(), {0.0f, 70.0f}, {110.0f, 110.0f}, L::WHEEL_OF_FORTUNE,
               "wof_hand");
    P::Label("Hint", info->transform(), {0.0f, -70.0f}, {400.0f, 130.0f}, 40, P::WHITE,
             "wheel_of_fortune_hint");
    holder->InfoContainerParticles = engine::Ref<engine::ParticleSystem>(
        Sparkle(info->transform(), "InfoParticles", {0.0f, 70.0f}, 6.0f));
    holder->InfoContainerGroup = engine::Ref<engine::CanvasGroup>(info);
    // The next-spin offer right of the wheel, the double reward under it.
    engine::CanvasGroup* ad = Panel("AdContainer", canvas, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {700.0f, 215.0f}, {420.0f, 250.0f}, true);
    // Both offers start hidden; the references kept in the holder are how they are reached later.
    ad->gameObject()->SetActive(false);
    holder->AdContainerGroup = engine::Ref<engine::CanvasGroup>(ad);
    engine::ParticleSystem* adParticles =
        Sparkle(ad->transform(), "AdParticles", {0.0f, 0.0f}, 6.0f);
    holder->AdContainerParticles = engine::Ref<engine::ParticleSystem>(adParticles);
    engine::Image* watch =
        P::Picture("WatchAdButton", ad->transform(), {0.0f, -5.0f}, {300.0f, 104.0f},
                   L::UI_ELEMENTS, "blue_button", {0.25f, 0.52f, 0.85f, 1.0f}, true);
    watch->raycastTarget = true;
    holder->WatchAdButton =
        engine::Ref<engine::Button>(watch->gameObject()->AddComponent<engine::Button>());
    // Must follow the lines that add the Button, because BuildTemplate fetches it and the Image
    // from this object.
    AdController::BuildTemplate(Rect(ad), watch->rectTransform());
    // BuildTemplate returns the game object, so the controller it added is looked up again here.
    holder->RepeatableAd =
        engine::Ref<AdController>(ad->gameObject()->GetComponent<AdController>());
    engine::CanvasGroup* bonus = Panel("BonusAdContainer", canvas, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {700.0f, -85.0f}, {420.0f, 250.0f}, true);
    // This panel spans -210 to 40 in height and the one above it 90 to 340, which leaves a gap of
    // 50.
    bonus->gameObject()->SetActive(false);
    holder->BonusAdContainerGroup = engine::Ref<engine::CanvasGroup>(bonus);
    BonusAdController::BuildTemplate(Rect(bonus));
    holder->BonusAd =
        engine::Ref<BonusAdController>(bonus->gameObject()->GetComponent<BonusAdController>());

    // The tools counters (the tools wheel) and the counters over a hidden-object scene.
    engine::CanvasGroup* tools = Panel("ResourcePanel", canvas, {0.0f, 0.5f}, {0.0f, 0.5f},
                                       {0.0f, 0.0f}, {340.0f, 540.0f}, true);
    // Slots keeps the order of this list, which is also the order of the column from top to
    // bottom.
    holder->Slots = Counters(tools->transform(), {R::HAMMER, R::NAILS, R::PAINT, R::WIRES});
    engine::CanvasGroup* left = Panel("LeftHOResourcePanel", canvas, {0.0f, 0.5f}, {0.0f, 0.5f},
                                      {0.0f, 0.0f}, {340.0f, 300.0f}, true);
    holder->LeftSlots = Counters(left->transform(), {R::MAIN_CURRENCY, R::ENERGY});
    // Bottom right, under the offers.
    engine::CanvasGroup* right = Panel("RightHOResourcePanel", canvas, {1.0f, 0.5f}, {0.0f, 0.5f},
                                       {0.0f, -398.0f}, {340.0f, 280.0f}, true);
    // The panel reaches from -538 to -258 in height, clear of the bonus offer's lower edge at
    // -210.
    holder->RightSlots = Counters(right->transform(), {R::SPECIAL_CURRENCY, R::WOOD});
    // All three sets are built and then hidden, so the holder's references are filled whichever of
    // them is to be shown.
    for (engine::CanvasGroup* g : {tools, left, right}) {
        g->gameObject()->SetActive(false);
    }
    holder->ResourcePanelGroup = engine::Ref<engine::CanvasGroup>(tools);
    holder->LeftHOResourcePanelGroup = engine::Ref<engine::CanvasGroup>(left);
    holder->RightHOResourcePanelGroup = engine::Ref<engine::CanvasGroup>(right);

    engine::RectTransform* container =
        Centered("WheelOfFortuneContainer", canvas, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The wheel is made at scale 1 under it; the container sizes it to the screen.
    container->SetLocalScale({WHEEL_SCALE, WHEEL_SCALE, 1.0f});
    // The revealed prize flies over the wheel; the container shares its centre.
    engine::RectTransform* drawn =
        Centered("DrawnItemContainer", canvas, {0.0f, 0.0f}, {0.0f, 0.0f});
    holder->DrawnItemContainer = engine::Ref<engine::RectTransform>(drawn);
    engine::Text* amount = P::Label("DrawnItemText", canvas, {0.0f, -150.0f}, {420.0f, 130.0f}, 110,
                                    {1.0f, 0.92f, 0.45f, 1.0f});
    amount->SetBold(true);
    amount->gameObject()->SetActive(false);
    holder->DrawnItemText = engine::Ref<engine::Text>(amount);

    // Taps on the lock after a stop point at the next-spin offer.
    engine::Image* lock =
        P::Picture("WheelDisabledHintButton", canvas, {380.0f, -400.0f}, {110.0f, 110.0f},
                   L::UI_ELEMENTS, "icon_lock", {0.5f, 0.5f, 0.5f, 1.0f});
    // Needed for the Button below to receive taps.
    lock->raycastTarget = true;
    auto* hint = lock->gameObject()->AddComponent<engine::Button>();
    lock->gameObject()->SetActive(false);
    holder->WheelDisabledHintButton = engine::Ref<engine::Button>(hint);

    engine::Image* quitFace = P::Picture("QuitButton", canvas, {0.0f, 0.0f}, {120.0f, 120.0f},
                                         L::UI_ELEMENTS, "icon_close", {0.8f, 0.25f, 0.2f, 1.0f});
    // Replaces the centred placement above with the top right corner, 40 in from both edges.
    quitFace->rectTransform()->Place({1.0f, 1.0f}, {-40.0f, -40.0f}, {120.0f, 120.0f});
    quitFace->raycastTarget = true;
    auto* quitButton = quitFace->gameObject()->AddComponent<engine::Button>();
    quitFace->gameObject()->AddComponent<QuitMinigame>();
    holder->QuitButton = engine::Ref<engine::Button>(quitButton);

    auto* creator = canvas->gameObject()->AddComponent<GameCreator>();
    // Only the function is handed over here; the container stays empty until the wheel is made
    // from it.
    creator->wheelTemplate = &WheelScene::BuildWheel;
    creator->_wheelOfFortuneContainer = engine::Ref<engine::RectTransform>(container);
    creator->_canvasGroup = engine::Ref<engine::CanvasGroup>(group);

    // Sits on the canvas because the clip names the canvas's children.
    auto* animator = canvas->gameObject()->AddComponent<engine::Animator>();
    animator->AddState("Open", OpeningClip());
    // As the default state, the opening needs no separate call to start it.
    animator->SetDefaultState("Open");
    // Placed on the animator's own object, whose clip ends with the Dispatch event.
    canvas->gameObject()->AddComponent<GameReadyDispatcher>();

    // The scene's own windows, over the wheel.
    engine::RectTransform* windowsCanvas =
        UiCanvas::Create("WheelWindowsCanvas", CANVAS_ORDER + 10);
    auto* windowCreator = windowsCanvas->gameObject()->AddComponent<WindowsCreator>();
    // Windows are given as builder functions too, so neither is made here.
    windowCreator->_windows = {&QuitMinigameWindow::BuildTemplate, &NoAdWindow::BuildTemplate};
    auto* windows = windowsCanvas->gameObject()->AddComponent<WindowManager>();

    engine::GameObject* managerGo = engine::GameObject::Create("MinigameManager");
    auto* manager = managerGo->AddComponent<MinigameManager>();
    manager->_gameCamera = engine::Ref<engine::GameObject>(cameraGo);
    // Despite its name, this field gets the windows' canvas object and not a camera.
    manager->_windowCamera = engine::Ref<engine::GameObject>(windowsCanvas->gameObject());
    manager->_windowManager = engine::Ref<WindowManager>(windows);
    manager->_creator = engine::Ref<GameCreator>(creator);
}

// Stores the builder under the scene's id; nothing is created until the scene manager calls it.
void RegisterWheelOfFortuneScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(Config::WHEEL_OF_FORTUNE_SCENE, "WheelOfFortune",
                         [] { WheelScene::Build(); });
}

}  // namespace game::WOF
