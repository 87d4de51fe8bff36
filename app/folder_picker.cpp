#include "folder_picker.h"
#include "base/wide_text.h"
#include <objbase.h>
#include <shobjidl.h>
#include <wchar.h>

enum { startFolderRoom = MAX_PATH };

bool cutToParentFolder(wchar_t *path)
{
    size_t end = wcslen(path);
    if (end && path[end - 1] == L'\\')
        end--;
    size_t cut = end;
    while (cut && path[cut - 1] != L'\\')
        cut--;
    if (cut == 0)
        return false;
    path[cut] = 0;
    return true;
}

// The start folder's item, or its nearest existing parent's; null when none
// exists (the picker then opens where the system chooses).
static IShellItem *startItem(const wchar_t *startFolder)
{
    wchar_t folder[startFolderRoom] = L"";
    if (!startFolder || !startFolder[0] || !wideAppend(folder, startFolderRoom, startFolder))
        return nullptr;
    do {
        IShellItem *item = nullptr;
        if (SUCCEEDED(SHCreateItemFromParsingName(folder, nullptr, IID_IShellItem, (void **)&item)))
            return item;
    } while (cutToParentFolder(folder));
    return nullptr;
}

static PickerAnswer showPicker(IFileOpenDialog *picker, HWND owner, const wchar_t *title, const wchar_t *startFolder,
                               wchar_t *path, size_t capacity)
{
    DWORD options = 0;
    if (FAILED(picker->GetOptions(&options)) ||
        FAILED(picker->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST)))
        return PickerAnswer::unavailable;
    picker->SetTitle(title);
    if (IShellItem *start = startItem(startFolder)) {
        picker->SetFolder(start);
        start->Release();
    }
    if (FAILED(picker->Show(owner)))  // a cancel is one of the failures
        return PickerAnswer::cancelled;
    IShellItem *result = nullptr;
    if (FAILED(picker->GetResult(&result)))
        return PickerAnswer::cancelled;
    wchar_t *picked = nullptr;
    HRESULT named = result->GetDisplayName(SIGDN_FILESYSPATH, &picked);
    result->Release();
    path[0] = 0;
    if (SUCCEEDED(named) && picked && !wideAppend(path, capacity, picked))
        path[0] = 0;
    CoTaskMemFree(picked);
    return PickerAnswer::picked;
}

PickerAnswer pickFolder(HWND owner, const wchar_t *title, const wchar_t *startFolder, wchar_t *path,
                        size_t capacity)
{
    // The picker wants a single-threaded apartment; a thread that already
    // has one keeps it, and one made here ends with the picker.
    HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    IFileOpenDialog *picker = nullptr;
    PickerAnswer answer = PickerAnswer::unavailable;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                   (void **)&picker))) {
        answer = showPicker(picker, owner, title, startFolder, path, capacity);
        picker->Release();
    }
    if (SUCCEEDED(apartment))
        CoUninitialize();
    return answer;
}
