#include "platform/FileDialog.h"
#include "platform/win32/Win32Support.h"

#include <objbase.h>
#include <shobjidl.h>
#include <utility>

namespace tavrin::platform {

namespace {

// The dialog whose confirmed file is being handed on, while it is.
HWND handingOn = nullptr;

// Releases a COM interface once.
template <class Interface> class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer_ != nullptr)
            pointer_->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    Interface** out() { return &pointer_; }

private:
    Interface* pointer_ = nullptr;
};

// COM interfaces have no destructor: an object ends through Release().
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
// The dialog's confirmation: the chosen file is handed on while the dialog
// still shows, disabled, so that what the check says comes up over it and the
// dialog waits for it, as it would for a box of its own.
class ConfirmationEvents final : public IFileDialogEvents {
public:
    explicit ConfirmationEvents(const std::function<void(const std::string&)>& confirmed)
        : confirmed_(confirmed) {}
    ConfirmationEvents(const ConfirmationEvents&) = delete;
    ConfirmationEvents& operator=(const ConfirmationEvents&) = delete;

    bool wasConfirmed() const { return wasConfirmed_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == __uuidof(IUnknown) || id == __uuidof(IFileDialogEvents)) {
            *object = static_cast<IFileDialogEvents*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of the call that shows the dialog, which outlasts
    // every reference the dialog takes.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog* dialog) override {
        ComPointer<IShellItem> item;
        if (FAILED(dialog->GetResult(item.out())))
            return S_OK;
        PWSTR path = nullptr;
        if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)))
            return S_OK;
        const std::string chosen = win32::narrow(path);
        ::CoTaskMemFree(path);

        HWND window = nullptr;
        ComPointer<IOleWindow> oleWindow;
        if (SUCCEEDED(dialog->QueryInterface(__uuidof(IOleWindow),
                                             reinterpret_cast<void**>(oleWindow.out()))))
            oleWindow->GetWindow(&window);
        if (window != nullptr)
            ::EnableWindow(window, FALSE);
        wasConfirmed_ = true;
        const HWND outer = std::exchange(handingOn, window);
        confirmed_(chosen);
        handingOn = outer;
        if (window != nullptr)
            ::EnableWindow(window, TRUE);
        // The check never keeps the dialog open.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*,
                                               FDE_SHAREVIOLATION_RESPONSE*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*,
                                          FDE_OVERWRITE_RESPONSE*) override {
        return E_NOTIMPL;
    }

private:
    const std::function<void(const std::string&)>& confirmed_;
    bool wasConfirmed_ = false;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// COM for this thread for as long as the dialog shows; a thread that has it
// already (the window system's) keeps it.
class ComForThisThread {
public:
    ComForThisThread()
        : initialised_(SUCCEEDED(
              ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComForThisThread() {
        if (initialised_)
            ::CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    bool initialised_;
};

} // namespace

bool showOpenFileDialog(const OpenFileRequest& request,
                        const std::function<void(const std::string& path)>& confirmed) {
    const ComForThisThread com;
    ComPointer<IFileOpenDialog> dialog;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                  __uuidof(IFileOpenDialog),
                                  reinterpret_cast<void**>(dialog.out()))))
        return false;

    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR | FOS_DONTADDTORECENT;
    if (request.fileMustExist)
        options |= FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST;
    else
        options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST);
    dialog->SetOptions(options);

    const std::wstring title = win32::widen(request.title);
    std::vector<std::wstring> texts;
    for (const OpenFileRequest::Filter& filter : request.filters) {
        texts.push_back(win32::widen(filter.name));
        texts.push_back(win32::widen(filter.patterns));
    }
    std::vector<COMDLG_FILTERSPEC> filters;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        filters.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    dialog->SetTitle(title.c_str());
    dialog->SetFileTypes(static_cast<UINT>(filters.size()), filters.data());
    dialog->SetFileName(win32::widen(request.fileName).c_str());
    ComPointer<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(win32::nativePath(request.folder).c_str(), nullptr,
                                                __uuidof(IShellItem),
                                                reinterpret_cast<void**>(folder.out()))))
        dialog->SetFolder(folder.get());

    ConfirmationEvents events(confirmed);
    DWORD cookie = 0;
    const bool advised = SUCCEEDED(dialog->Advise(&events, &cookie));
    dialog->Show(reinterpret_cast<HWND>(request.owner));
    if (advised)
        dialog->Unadvise(cookie);
    return events.wasConfirmed();
}

bool isHandingOnConfirmation() {
    return handingOn != nullptr;
}

void showingOverDialog(std::uintptr_t window) {
    if (handingOn == nullptr || window == 0)
        return;
    const auto shown = reinterpret_cast<HWND>(window);
    ::SetWindowLongPtrW(shown, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(handingOn));
    ::EnableWindow(handingOn, FALSE);
    ::SetWindowPos(shown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void hidingOverDialog(std::uintptr_t window) {
    if (handingOn == nullptr || window == 0)
        return;
    // As a modal box of the system's own does: its owner takes input again
    // before the box goes, and so becomes the window the system activates.
    ::EnableWindow(handingOn, TRUE);
}

} // namespace tavrin::platform
