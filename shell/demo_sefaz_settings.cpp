#include "shell/demo_sefaz_settings.h"

#include "framework/core/errors.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/ry_connection_config.h"
#include "shell/demo_receipt_data.h"
#include "shell/demo_sales_data.h"
#include "shell/first_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::shell {

namespace {

using namespace Qt::StringLiterals;

// A copy that only the user may read: the demo certificate is good for the stand-in alone.
void copiaDono(const QString &origem, const QString &destino)
{
    QFile in(origem);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(u"Não foi possível ler o arquivo %1."_s.arg(origem));
    const QByteArray conteudo = in.readAll();
    QFile::remove(destino);
    createOwnerOnlyFile(destino);
    QFile out(destino);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(conteudo) != conteudo.size())
        throw Error(u"Não foi possível gravar o arquivo %1."_s.arg(destino));
}

} // namespace

void ApontaAutoridadeDemonstracao(
    const QString &caPem, const QString &certificadoPfx,
    const std::function<QString(const QString &autorizador, const QString &servico)> &endereco)
{
    const QString pasta = QFileInfo(demoCaFile()).path();
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
    copiaDono(caPem, demoCaFile());
    copiaDono(certificadoPfx, demoCertificateFile());
    // With its certificate the demo supplier's document can be signed for receiving.
    GravaNotaFornecedorDemonstracao(demoCertificateFile(), demoCertificatePassword());

    const QString ini = db::TRyConnectionConfig::IniFilePath();
    db::KelmIni settings = db::KelmIni::load(ini);
    for (const QString &autorizador : {u"SP"_s, u"SVC-AN"_s})
        for (const QString &servico : {u"NFeStatusServico4"_s, u"NFeAutorizacao4"_s,
                                       u"NFeRetAutorizacao4"_s, u"NFeRecepcaoEvento4"_s,
                                       u"NFeConsultaProtocolo4"_s})
            settings.setValue(u"NFE_AUTORIZADORES"_s, autorizador + u".2."_s + servico,
                              endereco(autorizador, servico));
    // The loads' MDF-e go to the one authority of every state's MDF-e.
    for (const QString &servico : {u"MDFeStatusServico"_s, u"MDFeRecepcaoSinc"_s,
                                   u"MDFeRecepcaoEvento"_s, u"MDFeConsulta"_s})
        settings.setValue(u"NFE_AUTORIZADORES"_s, u"RS.2."_s + servico,
                          endereco(u"RS"_s, servico));
    settings.setValue(u"NFE"_s, u"CA_AUTORIZADORES"_s, demoCaFile());
    settings.save(ini);
    db::TRyConnectionConfig::ResetCache();
}

} // namespace tarvo::shell
