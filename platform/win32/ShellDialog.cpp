#include "platform/win32/ShellDialog.h"

#include "platform/win32/Win32Support.h"

#include <objbase.h>
#include <shobjidl.h>

namespace tavrin::platform::win32 {

namespace {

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
    explicit ConfirmationEvents(const ShellConfirmed& confirmed) : confirmed_(confirmed) {}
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
        const std::string chosen = narrow(path);
        ::CoTaskMemFree(path);

        HWND window = nullptr;
        ComPointer<IOleWindow> oleWindow;
        if (SUCCEEDED(dialog->QueryInterface(__uuidof(IOleWindow),
                                             reinterpret_cast<void**>(oleWindow.out()))))
            oleWindow->GetWindow(&window);
        wasConfirmed_ = true;
        if (window == nullptr) {
            confirmed_(chosen, nullptr);
            return S_OK;
        }
        ::EnableWindow(window, FALSE);
        confirmed_(chosen, window);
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
    const ShellConfirmed& confirmed_;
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

bool showShellOpenDialog(const ShellOpenRequest& request, const ShellConfirmed& confirmed) {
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

    std::vector<std::wstring> texts;
    for (const ShellFilter& filter : request.filters) {
        texts.push_back(widen(filter.name));
        texts.push_back(widen(filter.patterns));
    }
    std::vector<COMDLG_FILTERSPEC> filters;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        filters.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    const std::wstring title = widen(request.title);
    dialog->SetTitle(title.c_str());
    dialog->SetFileTypes(static_cast<UINT>(filters.size()), filters.data());
    dialog->SetFileName(widen(request.fileName).c_str());
    ComPointer<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(nativePath(request.folder).c_str(), nullptr,
                                                __uuidof(IShellItem),
                                                reinterpret_cast<void**>(folder.out()))))
        dialog->SetFolder(folder.get());

    ConfirmationEvents events(confirmed);
    DWORD cookie = 0;
    const bool advised = SUCCEEDED(dialog->Advise(&events, &cookie));
    dialog->Show(request.owner);
    if (advised)
        dialog->Unadvise(cookie);
    return events.wasConfirmed();
}

void ownByDialog(HWND box, HWND dialog) {
    ::SetWindowLongPtrW(box, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(dialog));
    ::EnableWindow(dialog, FALSE);
    ::SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void giveInputBack(HWND dialog) {
    ::EnableWindow(dialog, TRUE);
}

} // namespace tavrin::platform::win32
