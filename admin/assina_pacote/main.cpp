// tarvo-assina-pacote: the publisher's side of the automatic updates.
//   tarvo-assina-pacote --nova-chave CHAVE       a new key pair: the secret key in the new
//                                                 owner-only file CHAVE, the public key printed
//                                                 for [ATUALIZACAO] CHAVE_PUBLICA of KELM.INI
//   tarvo-assina-pacote CHAVE PACOTE.rys          writes PACOTE.rys.sig, the signed manifest
//                                                 (name, version, size, SHA-256) beside it
// The secret key never leaves the publisher's machine; the workstations hold the public one.

#include "framework/core/errors.h"
#include "framework/core/update_package.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("--nova-chave")) {
            const QString publica = tarvo::CriaChavesPublicacao(args[1]);
            std::printf("CHAVE_PUBLICA=%s\n", qPrintable(publica));
            return 0;
        }
        if (args.size() == 2 && !args[0].startsWith(QLatin1String("--"))) {
            const QString sig = tarvo::AssinaArquivoPacote(args[0], args[1]);
            std::printf("%s\n", qPrintable(sig));
            return 0;
        }
    } catch (const tarvo::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(stderr, "Uso: tarvo-assina-pacote --nova-chave CHAVE\n"
                         "     tarvo-assina-pacote CHAVE PACOTE.rys\n");
    return 2;
}
