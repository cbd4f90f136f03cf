// KERNEL and DOS services: clock, memory blocks, files, drives, directory search,
// profile files, resources, random numbers.
#pragma once

#include <cstdio>

#include "types.h"

// Clock: milliseconds on the one clock of messages and timers.
DWORD GetTickCount();

// Movable global memory; sizes are 32-bit.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success, the handle on failure
HGLOBAL GlobalHandle(const void* address);
DWORD GlobalSize(HGLOBAL block);
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// The bytes free for global blocks, after discardable memory has been let go if fewer than
// `minimum_free` were free; a library that allocates on its own is lent at most this much.
DWORD GlobalCompact(DWORD minimum_free);
HLOCAL LocalAlloc(UINT flags, UINT bytes);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);  // 0 on success

// Procedure instances.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);

// 16-bit file functions on DOS paths.
HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);
UINT _lread(HFILE file, void* buffer, UINT count);   // bytes read, (UINT)-1 on error
UINT _lwrite(HFILE file, const void* buffer, UINT count);
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);  // 0 on success, HFILE_ERROR on failure
// The C library's buffered binary reading (fopen "rb") on a DOS path; nullptr when the
// file cannot be opened. Closed with fclose.
FILE* DosOpenForReading(LPCSTR path);

// DOS services (interrupt 21h). Results follow DOS: 0 on success, an error code otherwise,
// except where noted.
int DosSelectDisk(int drive);               // 0Eh: drive 0 = A; returns the number of drives
int DosGetCurrentDisk();                    // 19h: 0 = A
int DosChangeDirectory(LPCSTR path);        // 3Bh
int DosGetCurrentDirectory(int drive, char* buffer, int size);  // 47h: drive 0 = current
int DosFindFirst(LPCSTR pattern, int attributes, FindData* state);  // 4Eh
int DosFindNext(FindData* state);           // 4Fh
int DosDeleteFile(LPCSTR path);             // 41h
int DosGetFileTime(HFILE file, WORD* time, WORD* date);   // 5700h
int DosSetFileTime(HFILE file, WORD time, WORD date);     // 5701h
#define DOS_OK 0
#define DOS_FILE_NOT_FOUND 2
#define DOS_PATH_NOT_FOUND 3
#define DOS_ACCESS_DENIED 5
#define DOS_INVALID_HANDLE 6
#define DOS_NO_MORE_FILES 18
#define DOS_INVALID_DRIVE 15

// The Windows directory, as a DOS path ("C:\WINDOWS").
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// Private profile (INI) files; a bare file name means the copy in the Windows directory.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                            int size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// Resources of the module (see resources.h for how a program declares them).
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);  // FALSE on success, as on Windows
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The C library's 15-bit generator and the time of day, as the programs use them. The time
// follows the platform clock, so a headless run under a script is repeatable.
void srand15(unsigned seed);
int rand15();  // 0 to 32767
long TimeOfDaySeconds();
