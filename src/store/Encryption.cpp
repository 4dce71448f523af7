#include "store/Encryption.h"

// Only the declarations are wanted from these headers; the deprecation notes
// of the HMAC calls concern callers, and SQLCipher is the caller here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace slamvale::store {

namespace {

const std::string& systemLibraryName() {
    static const std::string name = "libcrypto.so." + std::to_string(OPENSSL_VERSION_MAJOR);
    return name;
}

struct Library {
    void* handle = nullptr;
    std::string problem;
};

// Every function of the library that SQLCipher calls (the stand-ins below).
// A library that loads but lacks one of them (another version, a stripped
// build) could only make every key fail, which would read as a wrong password
// or a damaged file: it is reported as what it is instead.
constexpr const char* kFunctionsUsed[] = {
    "OPENSSL_init_crypto",
    "EVP_CIPHER_CTX_new",
    "EVP_CIPHER_CTX_free",
    "EVP_CIPHER_CTX_set_padding",
    "EVP_CIPHER_get0_name",
    "EVP_CIPHER_get_block_size",
    "EVP_CIPHER_get_iv_length",
    "EVP_CIPHER_get_key_length",
    "EVP_CipherInit_ex",
    "EVP_CipherUpdate",
    "EVP_CipherFinal_ex",
    "EVP_get_cipherbyname",
    "EVP_MD_get_size",
    "EVP_sha1",
    "HMAC_CTX_new",
    "HMAC_CTX_free",
    "HMAC_Init_ex",
    "HMAC_Update",
    "HMAC_Final",
    "PKCS5_PBKDF2_HMAC_SHA1",
    "RAND_add",
    "RAND_bytes",
};

Library openLibrary(const char* name) {
    Library library;
    library.handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    const std::string install =
        "Please install OpenSSL " + std::to_string(OPENSSL_VERSION_MAJOR) + ".";
    if (library.handle == nullptr) {
        const char* reason = dlerror();
        library.problem = std::string("The encryption library ") + name +
                          " (part of OpenSSL) could not be loaded, so the database cannot be "
                          "opened. " +
                          install + " (" + (reason != nullptr ? reason : "no reason given") + ")";
        return library;
    }
    for (const char* function : kFunctionsUsed) {
        if (dlsym(library.handle, function) == nullptr) {
            library.problem = std::string("The encryption library ") + name +
                              " (part of OpenSSL) lacks the function " + function +
                              ", so the database cannot be opened. " + install;
            break;
        }
    }
    return library;
}

const Library& systemLibrary() {
    static const Library library = openLibrary(systemLibraryName().c_str());
    return library;
}

// The library's own function of that name, or null when it is missing.
void* lookUp(const char* name) {
    const Library& library = systemLibrary();
    return library.handle != nullptr ? dlsym(library.handle, name) : nullptr;
}

// Calls the library's function that our stand-in `Self` stands for. Should the
// library be missing, a call fails the way OpenSSL reports failures (0 or a
// null pointer); the store never gets that far, as it asks encryptionProblem()
// before it gives SQLCipher a key.
template <auto Self, typename... Args> auto forward(const char* name, Args... args) {
    using Function = std::remove_pointer_t<decltype(Self)>;
    using Result = std::invoke_result_t<Function*, Args...>;
    static Function* const real = reinterpret_cast<Function*>(lookUp(name));
    if (real == nullptr) {
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    }
    return real(args...);
}

} // namespace

std::string encryptionProblem() {
    return systemLibrary().problem;
}

std::string encryptionProblemFor(const char* libraryName) {
    Library library = openLibrary(libraryName);
    if (library.handle != nullptr)
        dlclose(library.handle);
    return library.problem;
}

} // namespace slamvale::store

// The calls SQLCipher makes, each passed on to the library once it is open.
// They are linked into the program in place of the library itself.
using slamvale::store::forward;

extern "C" {

int OPENSSL_init_crypto(uint64_t opts, const OPENSSL_INIT_SETTINGS* settings) {
    return forward<&OPENSSL_init_crypto>("OPENSSL_init_crypto", opts, settings);
}

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new(void) {
    return forward<&EVP_CIPHER_CTX_new>("EVP_CIPHER_CTX_new");
}

void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* ctx) {
    forward<&EVP_CIPHER_CTX_free>("EVP_CIPHER_CTX_free", ctx);
}

int EVP_CIPHER_CTX_set_padding(EVP_CIPHER_CTX* ctx, int pad) {
    return forward<&EVP_CIPHER_CTX_set_padding>("EVP_CIPHER_CTX_set_padding", ctx, pad);
}

const char* EVP_CIPHER_get0_name(const EVP_CIPHER* cipher) {
    return forward<&EVP_CIPHER_get0_name>("EVP_CIPHER_get0_name", cipher);
}

int EVP_CIPHER_get_block_size(const EVP_CIPHER* cipher) {
    return forward<&EVP_CIPHER_get_block_size>("EVP_CIPHER_get_block_size", cipher);
}

int EVP_CIPHER_get_iv_length(const EVP_CIPHER* cipher) {
    return forward<&EVP_CIPHER_get_iv_length>("EVP_CIPHER_get_iv_length", cipher);
}

int EVP_CIPHER_get_key_length(const EVP_CIPHER* cipher) {
    return forward<&EVP_CIPHER_get_key_length>("EVP_CIPHER_get_key_length", cipher);
}

int EVP_CipherInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* type, ENGINE* impl,
                      const unsigned char* key, const unsigned char* iv, int enc) {
    return forward<&EVP_CipherInit_ex>("EVP_CipherInit_ex", ctx, type, impl, key, iv, enc);
}

int EVP_CipherUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in,
                     int inl) {
    return forward<&EVP_CipherUpdate>("EVP_CipherUpdate", ctx, out, outl, in, inl);
}

int EVP_CipherFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* outm, int* outl) {
    return forward<&EVP_CipherFinal_ex>("EVP_CipherFinal_ex", ctx, outm, outl);
}

const EVP_CIPHER* EVP_get_cipherbyname(const char* name) {
    return forward<&EVP_get_cipherbyname>("EVP_get_cipherbyname", name);
}

int EVP_MD_get_size(const EVP_MD* md) {
    return forward<&EVP_MD_get_size>("EVP_MD_get_size", md);
}

const EVP_MD* EVP_sha1(void) {
    return forward<&EVP_sha1>("EVP_sha1");
}

HMAC_CTX* HMAC_CTX_new(void) {
    return forward<&HMAC_CTX_new>("HMAC_CTX_new");
}

void HMAC_CTX_free(HMAC_CTX* ctx) {
    forward<&HMAC_CTX_free>("HMAC_CTX_free", ctx);
}

int HMAC_Init_ex(HMAC_CTX* ctx, const void* key, int len, const EVP_MD* md, ENGINE* impl) {
    return forward<&HMAC_Init_ex>("HMAC_Init_ex", ctx, key, len, md, impl);
}

int HMAC_Update(HMAC_CTX* ctx, const unsigned char* data, size_t len) {
    return forward<&HMAC_Update>("HMAC_Update", ctx, data, len);
}

int HMAC_Final(HMAC_CTX* ctx, unsigned char* md, unsigned int* len) {
    return forward<&HMAC_Final>("HMAC_Final", ctx, md, len);
}

int PKCS5_PBKDF2_HMAC_SHA1(const char* pass, int passlen, const unsigned char* salt, int saltlen,
                           int iter, int keylen, unsigned char* out) {
    return forward<&PKCS5_PBKDF2_HMAC_SHA1>("PKCS5_PBKDF2_HMAC_SHA1", pass, passlen, salt, saltlen,
                                            iter, keylen, out);
}

void RAND_add(const void* buf, int num, double randomness) {
    forward<&RAND_add>("RAND_add", buf, num, randomness);
}

int RAND_bytes(unsigned char* buf, int num) {
    return forward<&RAND_bytes>("RAND_bytes", buf, num);
}

} // extern "C"
