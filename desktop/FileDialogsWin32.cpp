#include "desktop/FileDialogs.h"
#include "desktop/QtDialogs.h"
#include "platform/win32/Win32Support.h"
#include "ui/Boxes.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWidget>
#include <objbase.h>
#include <shobjidl.h>
#include <vector>

namespace tavrin::desktop {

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

// A message box that belongs to the system's dialog, as the dialog's own
// message box would. Once it shows, the dialog owns it and takes no input;
// just before it hides, the dialog takes input again, so that the system
// gives the focus back to the dialog, not to the window behind it.
class BoxOverDialog : public QMessageBox {
public:
    BoxOverDialog(HWND dialog, Icon icon, const QString& caption, const QString& text,
                  StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, caption, text, buttons, parent), dialog_(dialog) {}

    void setVisible(bool visible) override {
        // As a modal box of the system's own does: its owner takes input again
        // before the box goes, and so becomes the window the system activates.
        if (!visible && shown_)
            ::EnableWindow(dialog_, TRUE);
        QMessageBox::setVisible(visible);
        if (!visible)
            return;
        shown_ = true;
        const auto box = reinterpret_cast<HWND>(winId());
        ::SetWindowLongPtrW(box, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(dialog_));
        ::EnableWindow(dialog_, FALSE);
        ::SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }

private:
    HWND dialog_;
    bool shown_ = false;
};

// The boxes shown while the system's dialog waits for the check of the file
// it confirmed. Qt does not know that dialog: a box modal in Qt's terms would
// give the main window input back when it closes, with the dialog still open,
// and the main window would come up over the dialog. So the boxes are not
// modal for Qt; the dialog's own modality keeps the main window from input
// meanwhile.
class BoxesOverDialog final : public ScreenBoxes {
public:
    explicit BoxesOverDialog(HWND dialog) : dialog_(dialog) {}

protected:
    std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString& caption,
                                         const QString& text, QMessageBox::StandardButtons buttons,
                                         QWidget* parent) override {
        return std::make_unique<BoxOverDialog>(dialog_, icon, caption, text, buttons, parent);
    }

    void run(QMessageBox& box) override {
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec(QEventLoop::DialogExec);
    }

private:
    HWND dialog_;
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
    ConfirmationEvents(Boxes& boxes, const FileDialogs::Confirmed& confirmed)
        : boxes_(boxes), confirmed_(confirmed) {}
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
        const QString chosen = QString::fromStdString(platform::win32::narrow(path));
        ::CoTaskMemFree(path);

        HWND window = nullptr;
        ComPointer<IOleWindow> oleWindow;
        if (SUCCEEDED(dialog->QueryInterface(__uuidof(IOleWindow),
                                             reinterpret_cast<void**>(oleWindow.out()))))
            oleWindow->GetWindow(&window);
        wasConfirmed_ = true;
        if (window == nullptr) {
            confirmed_(chosen, boxes_);
            return S_OK;
        }
        ::EnableWindow(window, FALSE);
        BoxesOverDialog overDialog(window);
        confirmed_(chosen, overDialog);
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
    Boxes& boxes_;
    const FileDialogs::Confirmed& confirmed_;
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

std::wstring wide(const QString& text) {
    return platform::win32::widen(text.toStdString());
}

// The shell's own open dialog. It neither moves the working directory nor
// adds the file to the system's recent documents.
bool showSystemOpenDialog(const OpenRequest& request, Boxes& boxes,
                          const FileDialogs::Confirmed& confirmed) {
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

    // Each entry as the name the dialog shows and the patterns it applies,
    // separated by ';' ("*.png;*.jpg").
    std::vector<std::wstring> texts;
    for (const QString& entry : request.filters) {
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        QString patterns = entry;
        if (open >= 0 && entry.endsWith(QLatin1Char(')')))
            patterns = entry.mid(open + 1, entry.size() - open - 2);
        texts.push_back(wide(entry));
        texts.push_back(wide(patterns.split(QLatin1Char(' ')).join(QLatin1Char(';'))));
    }
    std::vector<COMDLG_FILTERSPEC> filters;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        filters.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    const std::wstring title = wide(request.title);
    dialog->SetTitle(title.c_str());
    dialog->SetFileTypes(static_cast<UINT>(filters.size()), filters.data());
    const OpenPlace place = openPlace(request);
    dialog->SetFileName(wide(place.fileName).c_str());
    ComPointer<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(
            platform::win32::nativePath(QDir::toNativeSeparators(place.folder).toStdString())
                .c_str(),
            nullptr, __uuidof(IShellItem), reinterpret_cast<void**>(folder.out()))))
        dialog->SetFolder(folder.get());

    ConfirmationEvents events(boxes, confirmed);
    DWORD cookie = 0;
    const bool advised = SUCCEEDED(dialog->Advise(&events, &cookie));
    const HWND owner = request.owner != nullptr
                           ? reinterpret_cast<HWND>(request.owner->window()->winId())
                           : nullptr;
    dialog->Show(owner);
    if (advised)
        dialog->Unadvise(cookie);
    return events.wasConfirmed();
}

// The system's dialogs where the windows are the system's; Qt's stand in only
// where they are not (the tests' offscreen platform). The system's dialogs
// keep nothing of ours: Windows keeps the user's settings in the registry,
// which no path moves.
class Win32FileDialogs final : public FileDialogs {
public:
    bool open(const OpenRequest& request, Boxes& boxes, const Confirmed& confirmed) override {
        if (QGuiApplication::platformName() == QStringLiteral("windows"))
            return showSystemOpenDialog(request, boxes, confirmed);
        return showQtOpenDialog(request, boxes, confirmed);
    }

    std::optional<QString> savePcx(QWidget* parent, const QString& title,
                                   const QString& proposed) override {
        return showQtSaveDialog(parent, title, proposed, true);
    }

    std::optional<QString> saveWav(QWidget* parent, const QString& title,
                                   const QString& proposed) override {
        return showQtSaveDialog(parent, title, proposed, true, QStringLiteral("wav"));
    }

    // Qt shows the shell's own folder dialog where the windows are the
    // system's.
    std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                        const QString& start) override {
        return showQtFolderDialog(parent, title, start, true);
    }
};

} // namespace

std::unique_ptr<FileDialogs> systemFileDialogs() {
    return std::make_unique<Win32FileDialogs>();
}

} // namespace tavrin::desktop
