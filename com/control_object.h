// The Velmora30 control as a COM object: the dual interface _Velmora30 over vm::Velmora30, its
// events through connection points, persistence, and the OLE control interfaces a container
// needs to site, activate and draw it.
//
// The vm::Velmora30 inside starts when the container initialises the object (InitNew, Load) with
// its client site known, or on the first call that needs it: a script host's CreateObject gives
// no container, so the control then starts as a new instance in user mode with a hidden window of
// its own. A container that initialises before it sets the client site (Wine's ATL host does)
// has its InitNew or stream Load held until SetClientSite, so the control starts with the
// container's ambient properties and window.
#pragma once

// The project's headers first: their constants share names with Windows macros.
#include "control/velmora30.h"
#include "com/com_site.h"
#include "com/connection_points.h"
#include "com/dual_call.h"
#include "com/font_links.h"
#include "com/module.h"
#include "com/registration.h"
#include "platform/win32/com_object.h"

#include <windows.h>
#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>

#include <functional>
#include <memory>

#include "com/qorBrackenly30.h"

namespace vm::com {

// Creates a new control object and returns the requested interface.
HRESULT createControlObject(REFIID iid, void** out);

class ControlObject : public win32::ComObject<_Velmora30, IConnectionPointContainer, IProvideClassInfo2,
                                             ISupportErrorInfo, IPersistStreamInit, IPersistPropertyBag,
                                             IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject,
                                             IOleControl, IViewObject2>,
                      public DispatchHandler,
                      public Velmora30Events {
public:
    ControlObject();

    // ---- IUnknown ----
    void* interfaceFor(REFIID riid) override;

    // ---- IDispatch ----
    STDMETHODIMP GetTypeInfoCount(UINT* n) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override;

    // ---- _Velmora30 ----
    STDMETHODIMP get_AutoSelectTheme(VARIANT_BOOL* v) override;
    STDMETHODIMP put_AutoSelectTheme(VARIANT_BOOL v) override;
    STDMETHODIMP get_DefaultMenuItemFont(IFontDisp** v) override;
    STDMETHODIMP putref_DefaultMenuItemFont(IFontDisp* v) override;
    STDMETHODIMP get_DefaultMenuItemForeColor(OLE_COLOR* v) override;
    STDMETHODIMP put_DefaultMenuItemForeColor(OLE_COLOR v) override;
    STDMETHODIMP get_DisabledMenuItemForeColor(OLE_COLOR* v) override;
    STDMETHODIMP put_DisabledMenuItemForeColor(OLE_COLOR v) override;
    STDMETHODIMP get_Enabled(VARIANT_BOOL* v) override;
    STDMETHODIMP put_Enabled(VARIANT_BOOL v) override;
    STDMETHODIMP get_hWnd(LONG* v) override;
    STDMETHODIMP get_HotKeyConstant(short iKey, BSTR* v) override;
    STDMETHODIMP put_HotKeyConstant(short iKey, BSTR v) override;
    STDMETHODIMP get_HotKeyConstants(VARIANT* v) override;
    STDMETHODIMP put_HotKeyConstants(VARIANT v) override;
    STDMETHODIMP get_HighlightInfrequents(VARIANT_BOOL* v) override;
    STDMETHODIMP put_HighlightInfrequents(VARIANT_BOOL v) override;
    STDMETHODIMP get_MenuItemSpacing(short* v) override;
    STDMETHODIMP put_MenuItemSpacing(short v) override;
    STDMETHODIMP get_MenuShadows(VARIANT_BOOL* v) override;
    STDMETHODIMP put_MenuShadows(VARIANT_BOOL v) override;
    STDMETHODIMP get_RightToLeft(VARIANT_BOOL* v) override;
    STDMETHODIMP put_RightToLeft(VARIANT_BOOL v) override;
    STDMETHODIMP get_Theme(::MbThemes* v) override;
    STDMETHODIMP put_Theme(::MbThemes v) override;
    STDMETHODIMP get_ToolTipBackColor(OLE_COLOR* v) override;
    STDMETHODIMP put_ToolTipBackColor(OLE_COLOR v) override;
    STDMETHODIMP get_ToolTipForeColor(OLE_COLOR* v) override;
    STDMETHODIMP put_ToolTipForeColor(OLE_COLOR v) override;
    STDMETHODIMP get_ToolTipBorderColor(OLE_COLOR* v) override;
    STDMETHODIMP put_ToolTipBorderColor(OLE_COLOR v) override;
    STDMETHODIMP get_ToolTipPreTime(LONG* v) override;
    STDMETHODIMP put_ToolTipPreTime(LONG v) override;
    STDMETHODIMP get_ToolTipPostTime(LONG* v) override;
    STDMETHODIMP put_ToolTipPostTime(LONG v) override;
    STDMETHODIMP get_ToolTipFont(IFontDisp** v) override;
    STDMETHODIMP putref_ToolTipFont(IFontDisp* v) override;
    STDMETHODIMP get_VisualStyle(::MbVisualStyleConstants* v) override;
    STDMETHODIMP put_VisualStyle(::MbVisualStyleConstants v) override;
    STDMETHODIMP get_Menus(_cPopMenus** v) override;
    STDMETHODIMP About() override;
    STDMETHODIMP PopUpMenu(BSTR lMenuKey, float X, float Y) override;
    STDMETHODIMP HideMenus() override;
    STDMETHODIMP SetImageList(VARIANT* ImageListControl) override;
    STDMETHODIMP ClearAll() override;

    // ---- IConnectionPointContainer ----
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override;
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** out) override;

    // ---- IProvideClassInfo2 ----
    STDMETHODIMP GetClassInfo(ITypeInfo** out) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* out) override;

    // ---- ISupportErrorInfo ----
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;

    // ---- IPersist, IPersistStreamInit, IPersistPropertyBag ----
    STDMETHODIMP GetClassID(CLSID* out) override;
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(LPSTREAM stream) override;
    STDMETHODIMP Save(LPSTREAM stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew() override;
    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

    // ---- IOleObject ----
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** out) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override;
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override;
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override;
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override;
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** out) override;
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND parent, LPCRECT pos) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** out) override;
    STDMETHODIMP Update() override;
    STDMETHODIMP IsUpToDate() override;
    STDMETHODIMP GetUserClassID(CLSID* out) override;
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* out) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** out) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override;

    // ---- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ----
    STDMETHODIMP GetWindow(HWND* out) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override;
    STDMETHODIMP TranslateAccelerator(LPMSG) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override;
    STDMETHODIMP OnDocWindowActivate(BOOL) override;
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override;
    STDMETHODIMP EnableModeless(BOOL) override;

    // ---- IOleControl ----
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG*) override;
    STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
    STDMETHODIMP FreezeEvents(BOOL freeze) override;

    // ---- IViewObject, IViewObject2 ----
    STDMETHODIMP Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* target, HDC targetDc, HDC dc,
                      LPCRECTL bounds, LPCRECTL wBounds, BOOL(STDMETHODCALLTYPE* cont)(ULONG_PTR),
                      ULONG_PTR contArg) override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** out) override;
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD* out) override;
    STDMETHODIMP Unfreeze(DWORD) override;
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* target, SIZEL* size) override;

    // ---- the member handler of both faces of _Velmora30 ----
    void invokeMember(Invocation& c) override;

    // ---- Velmora30Events: the control's events out to the connection point ----
    void MenuItemClick(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                       const std::u16string& MenuItemID) override;
    void MenuItemMouseDown(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                           const std::u16string& MenuItemID, std::int16_t Button, std::int16_t Shift, float X,
                           float Y) override;
    void MenuItemMouseMove(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                           const std::u16string& MenuItemID, std::int16_t Button, std::int16_t Shift, float X,
                           float Y) override;
    void MenuItemMouseUp(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                         const std::u16string& MenuItemID, std::int16_t Button, std::int16_t Shift, float X,
                         float Y) override;

private:
    virtual ~ControlObject();

    // The control, started on first need (see above); raises what its start-up raises.
    Velmora30& control();
    bool started() const { return ctl_ != nullptr; }
    // Creates the control and runs ReadProperties from bag, else from the held stream Load, else
    // InitProperties.
    void start(PropertyBag* bag = nullptr);
    HRESULT guarded(REFIID iid, const std::function<void()>& body);
    void propertyChanged(const std::u16string& name);
    void fire(DISPID id, std::vector<VARIANT> args);
    void mouseEvent(DISPID id, std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                    const std::u16string& MenuItemID, std::int16_t Button, std::int16_t Shift, float X, float Y);
    // The control's window as a child of the in-place site's window, at pos.
    HRESULT activateInPlace(IOleClientSite* activeSite, bool uiActivate);
    void placeWindow(const RECT& pos);
    // Shows the placed window in design mode; keeps it hidden in user mode.
    void showOnForm();
    HWND controlWindow() const;
    SIZEL extentHimetric() const;

    ModuleRef module_;
    std::shared_ptr<ComSite> site_ = std::make_shared<ComSite>();
    std::unique_ptr<Velmora30> ctl_;
    enum class Held { Nothing, InitNew, Bag };
    Held held_ = Held::Nothing;
    MemoryPropertyBag heldBag_;
    bool initialised_ = false;  // InitNew or Load has run (or is held)
    bool dirty_ = false;
    FontLinks fonts_;
    ConnectionPoint events_;
    ConnectionPoint notify_;
    LONG frozen_ = 0;
    IOleAdviseHolder* oleAdvise_ = nullptr;
    IAdviseSink* viewSink_ = nullptr;
    DWORD viewAspects_ = 0, viewFlags_ = 0;
    IOleInPlaceSite* inPlaceSite_ = nullptr;  // while in-place active
    bool uiActive_ = false;
};

}  // namespace vm::com
