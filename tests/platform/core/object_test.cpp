/*
 * Tests MFC-style runtime class records and exceptions that are thrown as pointers. A small
 * two-level class tree is looked up by name, created and cast through its records. The exception
 * tests throw through helper functions or macros, catch by pointer and hand the object back
 * through Delete, which has to cope with heap objects and with the one static memory exception.
 * The rest checks message texts and the mapping of system errors and exceptions to cause and
 * result codes.
 */
#include "core/exceptions.h"
#include "core/object.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Raised by the base destructor, so destroying a CObjLeaf counts as well. Tests therefore compare
// against an earlier reading, not a fixed number.
int g_deleted = 0;
}

class CObjBase : public CObject {
    // The DYNCREATE pair adds a factory to the class record, which needs a default constructor and
    // makes creation by name possible.
    DECLARE_DYNCREATE(CObjBase)
public:
    ~CObjBase() override { ++g_deleted; }
};
IMPLEMENT_DYNCREATE(CObjBase, CObject)

class CObjLeaf : public CObjBase {
    // The DYNAMIC pair gives type information only, without a factory; CreateObject on this class
    // therefore returns null.
    DECLARE_DYNAMIC(CObjLeaf)
};
IMPLEMENT_DYNAMIC(CObjLeaf, CObjBase)

// A class record looked up during static initialisation of this file still
// finds classes registered in other files.
static CRuntimeClass* const g_earlyLookup = CRuntimeClass::FromName("CFileException");

TEST(RuntimeClass, DerivationAndCreation) {
    CObjLeaf leaf;
    EXPECT_EQ(leaf.GetRuntimeClass(), RUNTIME_CLASS(CObjLeaf));
    EXPECT_TRUE(leaf.IsKindOf(RUNTIME_CLASS(CObjBase)));
    EXPECT_TRUE(leaf.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(leaf.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_FALSE(leaf.IsSerializable());
    // The cast walks the class records: a base of the object's class gives the same pointer, an
    // unrelated class gives null.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjBase, &leaf), &leaf);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CException, &leaf), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObjLeaf)->CreateObject(), nullptr);  // not creatable
    // 0xFFFF marks a class without serialization support, in line with IsSerializable returning
    // false above.
    EXPECT_EQ(RUNTIME_CLASS(CObjLeaf)->m_wSchema, 0xFFFFu);

    // The name leads to the registered record and its factory. The caller owns the new object.
    CObject* made = CRuntimeClass::CreateObject("CObjBase");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CObjBase));
    int before = g_deleted;
    delete made;  // virtual destructor
    EXPECT_EQ(g_deleted, before + 1);
    EXPECT_EQ(CRuntimeClass::FromName(L"CObjLeaf"), RUNTIME_CLASS(CObjLeaf));
    // The cast picks the narrow overload, since a bare null could match the wide one as well.
    EXPECT_EQ(CRuntimeClass::FromName((LPCSTR) nullptr), nullptr);
    EXPECT_EQ(g_earlyLookup, RUNTIME_CLASS(CFileException));
    EXPECT_TRUE(RUNTIME_CLASS(CFileException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
    EXPECT_FALSE(RUNTIME_CLASS(CException)->IsDerivedFrom(RUNTIME_CLASS(CFileException)));
}

TEST(Exceptions, ThrownAsPointersAndDeleted) {
    // Without this flag the test would pass even if nothing were thrown.
    bool caught = false;
    try {
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, L"Z:\\out.pdf");
    } catch (CException* e) {
        caught = true;
        // The static_cast below does no check of its own, so the type must be confirmed first.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        auto* fe = static_cast<CFileException*>(e);
        EXPECT_EQ(fe->m_cause, CFileException::diskFull);
        EXPECT_EQ(fe->m_lOsError, ERROR_DISK_FULL);
        EXPECT_TRUE(fe->m_strFileName == L"Z:\\out.pdf");
        // Caught exceptions are released through Delete and not with delete, so that each object
        // can decide whether it is really freed.
        e->Delete();
    }
    EXPECT_TRUE(caught);

    // The memory exception is one static object: Delete leaves it alone.
    CMemoryException* first = nullptr;
    CMemoryException* second = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        first = e;
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        second = e;
        e->Delete();
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Reading the object after two Delete calls is valid only because it is static and has
    // auto-delete off.
    EXPECT_FALSE(first->m_bAutoDelete);
}

TEST(Exceptions, MacroForms) {
    // Records which handler ran. The handlers are tried in order, so the archive exception has to
    // pass over the CFileException block.
    std::string path;
    TRY {
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
    CATCH(CFileException, e) {
        path = "file";
        e->Delete();
    }
    AND_CATCH(CArchiveException, e) {
        path = "archive " + std::to_string(e->m_cause);
        DELETE_EXCEPTION(e);
    }
    END_CATCH
    EXPECT_EQ(path, "archive " + std::to_string(CArchiveException::badSchema));

    int rethrown = 0;
    try {
        TRY {
            THROW(new CUserException);
        }
        CATCH_ALL(e) {
            // Rethrows the same pointer, so this handler must not delete it; the outer catch does.
            THROW_LAST();
        }
        END_CATCH_ALL
    } catch (CUserException* e) {
        ++rethrown;
        e->Delete();
    }
    EXPECT_EQ(rethrown, 1);
}

TEST(Exceptions, Messages) {
    // Each row owns its exception until the loop deletes it. The file exception without a name
    // shows the substitute text "an unnamed file".
    struct Case {
        CException* e;
        const wchar_t* expected;  // a piece of the message
    } cases[] = {
        {new CFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, L"a.pdf"), L"a.pdf was not found"},
        {new CFileException(CFileException::accessDenied), L"an unnamed file"},
        {new CArchiveException(CArchiveException::endOfFile, L"r.bin"), L"r.bin past its end"},
        {new CMemoryException, L"Out of memory"},
        {new CNotSupportedException, L"unsupported"},
        {new COleDispatchException(L"Bad page number", 0, 1), L"Bad page number"},
    };
    for (const Case& c : cases) {
        TCHAR text[200];
        EXPECT_TRUE(c.e->GetErrorMessage(text, 200));
        EXPECT_NE(std::wstring(text).find(c.expected), std::wstring::npos) << text;
        // Room for 4 characters and the terminator, fewer than any of the messages needs.
        TCHAR small[5];
        EXPECT_TRUE(c.e->GetErrorMessage(small, 5));
        EXPECT_EQ(std::wstring(small).size(), 4u);  // truncated, still terminated
        EXPECT_EQ(c.e->ReportError(), 1);
        c.e->Delete();
    }
    CUserException user;
    // Starts non-empty, so the check below proves that a failed GetErrorMessage clears the buffer.
    TCHAR text[8] = L"x";
    EXPECT_FALSE(CException().GetErrorMessage(text, 8));
    EXPECT_EQ(text[0], 0);
}

TEST(Exceptions, OsErrorsMapToCauses) {
    // Codes with a matching cause map one to one; ERROR_INVALID_FUNCTION falls to
    // genericException, and 0 means no error at all.
    struct Case {
        LONG os;
        int cause;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_WRITE_FAULT, CFileException::hardIO},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_INVALID_FUNCTION, CFileException::genericException},
        {0, CFileException::none},
    };
    for (const Case& c : cases) EXPECT_EQ(CFileException::OsErrorToException(c.os), c.cause) << c.os;

    try {
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, L"x");
        // Reached only if ThrowOsError returns, which would otherwise go unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        EXPECT_EQ(e->m_lOsError, ERROR_ACCESS_DENIED);
        e->Delete();
    }
    CFileException::ThrowOsError(0);  // no error, no exception
}

TEST(Exceptions, OleProcess) {
    // These exceptions live on the stack and are only inspected, so none is passed to Delete.
    // Process keeps the code of an OLE exception, turns a memory exception into E_OUTOFMEMORY and
    // gives E_UNEXPECTED for the user exception.
    COleException ole(E_NOINTERFACE);
    CMemoryException mem;
    CUserException user;
    EXPECT_EQ(COleException::Process(&ole), E_NOINTERFACE);
    EXPECT_EQ(COleException::Process(&mem), E_OUTOFMEMORY);
    EXPECT_EQ(COleException::Process(&user), E_UNEXPECTED);
    try {
        AfxThrowOleDispatchException(7, L"text");
    } catch (COleDispatchException* e) {
        EXPECT_EQ(e->m_wCode, 7);
        EXPECT_TRUE(e->m_strDescription == L"text");
        e->Delete();
    }
}
