// SetImageList: where the item icons come from.
#include "control/velmora30.h"

namespace vm {

namespace {

// The object-error base plus 1049.
constexpr std::int32_t kImageListExpected = static_cast<std::int32_t>(0x80040419u);

// The host's image-list control answers a draw of its first image and gives its handle; any
// failure (no image in it, not an image list at all) means no handle and false.
bool probeImageList(const std::shared_ptr<AutomationObject>& obj, std::int32_t& handle) {
    handle = 0;
    try {
        if (!obj) raiseObjectNotSet();
        std::vector<Variant> index{Variant::integer(1)};
        Variant image = obj->invoke(u"ListImages", InvokeKind::PropertyGet, index);
        std::shared_ptr<AutomationObject> picture = image.obj();
        if (!picture) raiseObjectNotSet();
        std::vector<Variant> draw{Variant::long_(0), Variant::long_(0), Variant::long_(0), Variant::integer(1)};
        picture->invoke(u"Draw", InvokeKind::Method, draw);
        std::vector<Variant> none;
        handle = obj->invoke(u"hImagelist", InvokeKind::PropertyGet, none).toLong();
        return true;
    } catch (const AutomationError&) {
        // Not an image-list control: the object is taken for a handle, or refused.
        handle = 0;
        return false;
    }
}

}  // namespace

void Velmora30::SetImageList(const Variant& ImageListControl) {
    m_hIML = 0;
    m_ptrVb6ImageList.reset();

    std::int32_t handle = 0;
    const Variant::Type type = ImageListControl.type();
    if (type == Variant::Type::Object || type == Variant::Type::Font) {
        // A font is an object too, just one without ListImages.
        std::shared_ptr<AutomationObject> obj = type == Variant::Type::Object ? ImageListControl.obj() : nullptr;
        if (probeImageList(obj, handle) && obj->typeName() == u"ImageList") m_ptrVb6ImageList = obj;
    } else if (type == Variant::Type::Long) {
        handle = ImageListControl.toLong();
    } else {
        throw AutomationError(kImageListExpected, u"HalvardMenuBar." + platform().ModuleBaseName(),
                              u"ImageList property expects Orrery object or Long hImageList handle.");
    }
    takeImageList(handle);
}

void Velmora30::SetImageListHandle(Handle hImageList) {
    m_hIML = 0;
    m_ptrVb6ImageList.reset();
    takeImageList(hImageList);
}

void Velmora30::takeImageList(Handle handle) {
    m_hIML = handle;
    if (handle == 0) return;  // the image sizes stay as they were
    if (!m_ptrVb6ImageList) {
        Rect rc;
        platform().ImageListGetImageRect(handle, 0, rc);
        m_ImageWidth = checkedInt16(static_cast<std::int64_t>(rc.right) - rc.left);
        m_ImageHeight = checkedInt16(static_cast<std::int64_t>(rc.bottom) - rc.top);
    } else {
        std::vector<Variant> none;
        m_ImageWidth = m_ptrVb6ImageList->invoke(u"ImageWidth", InvokeKind::PropertyGet, none).toInteger();
        m_ImageHeight = m_ptrVb6ImageList->invoke(u"ImageHeight", InvokeKind::PropertyGet, none).toInteger();
    }
}

}  // namespace vm
