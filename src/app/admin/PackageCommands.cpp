/*
 * Makes signing keys, signs files and builds the definition package. runPackage chooses the
 * function by the first argument and passes on the rest, so each function counts its own arguments
 * from zero. File access goes through readAll and writeAll, which turn a file error into an
 * exception with the path and the reason.
 */
#include "PackageCommands.h"

#include "AdminDatabase.h"

#include "maintenance/PackageSignature.h"
#include "maintenance/PublishedSchema.h"

#include <QFile>
#include <QSaveFile>

#include <iostream>
#include <stdexcept>

namespace orvane::admin {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return file.readAll();
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed step
// leaves an existing file as it was. The permissions are set before the content is written, so
// that a secret key does not go into a file with wider ones. Empty permissions leave the default.
void writeAll(const QString& path, const QByteArray& content, QFile::Permissions permissions = {})
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || (permissions && !file.setPermissions(permissions)) ||
        file.write(content) != content.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

// A new key pair: the secret key into a file only its owner reads, the
// public key (for PACKAGE_PUBLIC_KEY of the workstations) on standard output.
int newKey(Args args)
{
    expectPositional(args, 1);
    const QString path = argText(args[0]);
    // Replacing an existing file would lose its secret key, and with it the means to sign for a
    // public key already handed out.
    if (QFile::exists(path))
        throw std::runtime_error(args[0] + " exists: a key is never overwritten");
    const PackageSignature::KeyPair pair = PackageSignature::newKeyPair();
    // The secret key is stored before the public key is printed: if the write fails, no public key
    // without its secret half is given out.
    writeAll(path, pair.secretKey.toLatin1() + '\n', QFile::ReadOwner | QFile::WriteOwner);
    std::cout << pair.publicKey.toStdString() << '\n';
    return 0;
}

// The public key of a secret key file, for PACKAGE_PUBLIC_KEY.
int publicKey(Args args)
{
    expectPositional(args, 1);
    std::cout << PackageSignature::publicKeyOf(QString::fromLatin1(readAll(argText(args[0])))).toStdString()
              << '\n';
    return 0;
}

// FILE.sig beside FILE.
int sign(Args args)
{
    const std::string key = takeOption(args, "key");
    expectPositional(args, 1);
    if (key.empty())
        throw UsageError("--key SECRET_FILE is needed");
    const QString path = argText(args[0]);
    // The signature is made over the file's bytes as they are now, so a file that changes later
    // has to be signed again.
    const QString signature =
        PackageSignature::sign(readAll(path), QString::fromLatin1(readAll(argText(key))));
    writeAll(path + QStringLiteral(".sig"), signature.toLatin1() + '\n');
    std::cout << path.toStdString() << ".sig\n";
    return 0;
}

// The definition package of schema/system (the build runs this).
int build(Args args)
{
    const std::string schema = takeOption(args, "schema");
    expectPositional(args, 1);
    // --schema names the folder itself; "system" is added only to the default schema folder.
    const std::filesystem::path system =
        schema.empty() ? schemaDir() / "system" : std::filesystem::path(schema);
    writeAll(argText(args[0]), publishedPackage(system).zip());
    return 0;
}

}  // namespace

int runPackage(const Args& args)
{
    if (args.empty())
        throw UsageError();
    // The empty check above must come first, as begin() + 1 would pass the end of an empty list.
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "new-key")
        return newKey(rest);
    if (args[0] == "public-key")
        return publicKey(rest);
    if (args[0] == "sign")
        return sign(rest);
    if (args[0] == "build")
        return build(rest);
    throw UsageError("unknown package command: " + args[0]);
}

}  // namespace orvane::admin
