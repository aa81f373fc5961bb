#include "nfe/mdfe_servicos.h"
#include "nfe/mdfe_servicos_internos.h"

#include "framework/core/app_home.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/xml/xml_loader.h"
#include "logistics/carga_por_mdfe.h"
#include "nfe/mdfe_pastas.h"
#include "nfe/mdfe_routines.h"
#include "nfe/mdfe_util.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/ret_cons_stat_serv.h"
#include "nfe/tdm_nfe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::nfe {

namespace {

using mdfe_interno::campo;
using mdfe_interno::nulo;
using mdfe_interno::nuloDataHora;

const QString kPrefixoPendente = QStringLiteral("MDFEPENDE_");

} // namespace

QString EnderecoQrCodeMDFe()
{
    QString host = QStringLiteral("https://dfe-portal.svrs.rs.gov.br");
    const QString file = homePath(QStringLiteral("KELM.INI"));
    if (QFileInfo::exists(file)) {
        const QString v = db::KelmIni::load(file)
                              .readString(QStringLiteral("MDFE"), QStringLiteral("QRCODE_HOST"),
                                          QString())
                              .trimmed();
        if (!v.isEmpty())
            host = v;
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/mdfe/qrCode");
}

QDateTime DataHoraRetornoMDFe(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.size() < 19)
        return {};
    return QDateTime::fromString(t.left(10) + QLatin1Char(' ') + t.mid(11, 8),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

ServicosMDFe::ServicosMDFe(TdmNFe &dm, ValoresNFe &valores, PainelMDFe &painel)
    : dm_(dm), valores_(valores), painel_(painel)
{
}

QString ServicosMDFe::parametro(const char *column) const
{
    return campo(dm_.adodts_NFEParametros, column);
}

int ServicosMDFe::ambiente() const
{
    return campo(dm_.adodts_NFEStatus, "AMBIENTE_MDFE").toInt() == 1 ? 1 : 2;
}

QString ServicosMDFe::usuario() const
{
    return NomeUsuarioMDFe(dm_).left(30);
}

QString NomeUsuarioMDFe(TdmNFe &dm)
{
    // The user's row of the data module (NOME), else the logged-in user's name.
    const QString nome = campo(dm.adodtsUsuario, "NOME");
    if (!nome.isEmpty())
        return nome;
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name.trimmed();
}

QString ServicosMDFe::DescricaoFalhaWSMDFe(int codigo)
{
    // The NF-e table, with the certificate and call-parameter ranges of the MDF-e component.
    if (codigo >= 5403 && codigo <= 5408)
        return QStringLiteral("Falha no acesso ao certificado digital");
    if (codigo >= 6101 && codigo <= 6108)
        return QStringLiteral("Falha no tratamento dos parâmetros da chamada da DLL");
    if (codigo == 5401)
        return QStringLiteral("Falha não especificada, tente novamente");
    return RetornaMensagemFalhaWS(codigo);
}

// --- Result lists.

void ServicosMDFe::AdicionaResultadoMDFe(const QString &mensagem, const QString &chave, int numero)
{
    db::Dataset &r = dm_.cdsResultados;
    if (!r.Active())
        r.CreateDataSet();
    r.Append();
    r.FieldByName(QStringLiteral("CHAVEACESSO")).SetValue(chave);
    r.FieldByName(QStringLiteral("MDFE")).SetValue(numero);
    r.FieldByName(QStringLiteral("MENSAGEM")).SetValue(mensagem);
    r.Post();
}

void ServicosMDFe::AtualizaResultadoMDFe(const QString &chave, const QString &mensagem)
{
    db::Dataset &r = dm_.cdsResultados;
    if (!r.Active())
        r.CreateDataSet();
    // A file left from an earlier run has no row yet: it gets one, so no answer goes unseen.
    if (!r.Locate(QStringLiteral("CHAVEACESSO"), chave)) {
        const QVariant numero = dm_.adoconn().scalar(
            QStringLiteral("SELECT MDFE_NUM FROM LG_ROMANEIO WHERE MDFE_CHAVEACESSO = ?"), {chave});
        AdicionaResultadoMDFe(mensagem, chave, numero.toInt());
    } else {
        r.Edit();
        r.FieldByName(QStringLiteral("MENSAGEM")).SetValue(mensagem);
        r.Post();
    }
    r.SetIndexFieldNames(QStringLiteral("MDFE"));
}

void ServicosMDFe::AtualizaResultadoEncerramentoMDFe(const QString &chave, const QString &texto)
{
    db::Dataset &r = dm_.cdsResultadosEncerramento;
    if (r.Active() && r.Locate(QStringLiteral("CHAVEACESSO"), chave)) {
        r.Edit();
        r.FieldByName(QStringLiteral("SITUACAO")).SetValue(texto);
        r.Post();
    }
}

// --- Documents.

bool ServicosMDFe::GeraChaveAcessoMDFe(const LinhaMDFe &f)
{
    const QDateTime emissao = f.valor("DATAHORA_ENV_MDFE").toDateTime();
    const int tipoEmissao = valores_.TipoEmissaoMDFe == 2 ? 2 : 1;
    std::unique_ptr<MDFe_Util_Interface> util = CoMDFeUtil();
    QString mensagem, cMDF, cDV, chave;
    int codigo = 0;
    util->ChaveAcesso(f.V("COD_EST_IBGE_IDE"), emissao.toString(QStringLiteral("yy")),
                      emissao.toString(QStringLiteral("MM")), f.V("CNPJ_EMIT"),
                      QStringLiteral("58"), f.V("MDFE_SERIE"), f.V("MDFE_NUM"),
                      QString::number(tipoEmissao), f.V("CNPJ_EMIT"), mensagem, cMDF, cDV, chave,
                      codigo);
    if (codigo != 5601) {
        AdicionaResultadoMDFe(QStringLiteral("Falha ao gerar chave de acesso: ") + mensagem,
                              QString(), f.valor("MDFE_NUM").toInt());
        return false;
    }
    const bool contingencia = !valores_.JustificativaContingenciaMDFe.trimmed().isEmpty();
    try {
        // Only a manifest still to be sent takes a new key: the condition keeps one that another
        // workstation sent meanwhile.
        dm_.adoconn().exec(
            QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_CHAVEACESSO = ?, MDFE_TIPOAMBIENTE = ?,"
                           " MDFE_CODNUMERICO = ?, MDFE_DV = ?, MDFE_TIPOEMISSAO = ?,"
                           " MDFE_JUSTIF_CONTINGENCIA = ?, MDFE_DH_CONTINGENCIA = ? WHERE ") +
                logistics::EmpresaCargaPorMDFe() +
                QStringLiteral(" = ? AND MDFE_NUM = ? AND MDFE_SERIE = ? AND MDFE_DIV = ?"
                               " AND MDFE_SITUACAO IN (2, 3, 10)"),
            {chave, ambiente(), cMDF, cDV.toInt(), tipoEmissao,
             contingencia ? QVariant(valores_.JustificativaContingenciaMDFe.left(255).trimmed())
                          : nulo(),
             contingencia && valores_.DataHoraContingenciaMDFe.isValid()
                 ? QVariant(valores_.DataHoraContingenciaMDFe)
                 : nuloDataHora(),
             f.valor("COD_EMP"), f.valor("MDFE_NUM"), f.valor("MDFE_SERIE"),
             f.valor("MDFE_DIV")});
    } catch (const Error &) {
        throw Error(QStringLiteral("Erro ao atualizar o banco de dados com informações do MDFe ") +
                    f.V("MDFE_NUM"));
    }
    AdicionaResultadoMDFe(QStringLiteral("Chave de acesso gerada com sucesso!"), chave,
                          f.valor("MDFE_NUM").toInt());
    return true;
}

void ServicosMDFe::geraDocumento(const LinhaMDFe &f, int ambienteAtual)
{
    const QString chave = f.V("MDFE_CHAVEACESSO");
    const int empresa = f.valor("COD_EMP").toInt();
    const int filial = f.valor("MDFE_DIV").toInt();
    const int mdfe = f.valor("MDFE_NUM").toInt();
    db::Database &db = dm_.adoconn();
    DadosDocumentoMDFe d{f};
    d.ambiente = ambienteAtual;
    d.ufFim = PRC_NFE_CONS_UF_FIM(db, empresa, filial, mdfe)
                  .value(0, QStringLiteral("UF_FIM"))
                  .toString();
    const db::RowSet ufs = PRC_NFE_CONS_UF_PERCURSO(db, {.PCOD_EMP = empresa,
                                                         .PCOD_DIV = filial,
                                                         .PMDFE_NUM = mdfe,
                                                         .PUF_INI = f.V("UF_INI"),
                                                         .PUF_FIM = d.ufFim.trimmed()});
    for (qsizetype i = 0; i < ufs.size(); ++i)
        d.percurso << ufs.value(i, QStringLiteral("UF_PERCURSO")).toString().trimmed();
    if (f.V("VEICULO_TERCEIROS") == QLatin1String("S"))
        d.proprietario = PRC_NFE_CONS_PROPRIETARIO_VEICULO(db, empresa, filial, mdfe);
    d.documentos =
        PRC_NFE_CONS_DOCS_MDFE(db, empresa, filial, mdfe, f.valor("ROMID").toInt());

    // GeraQRCodeMDFe: the answer's text is used as it comes.
    {
        std::unique_ptr<MDFe_Util_Interface> util = CoMDFeUtil();
        int codigo = 0;
        QString s2, s3;
        util->QrCode(EnderecoQrCodeMDFe(), chave, f.valor("MDFE_TIPOAMBIENTE").toInt(),
                     parametro("PATH_CERTIFICADO_DIGITAL"), d.qrCode, codigo, s2, s3);
    }
    try {
        dm_.Atualiza(QStringLiteral("adoqryUpdateQrCodeMDFe"),
                     {{QStringLiteral("pMDFE_QRCODE"), d.qrCode.left(1000)},
                      {QStringLiteral("pMDFE_CHAVEACESSO"), chave}});
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao gravar QRCode do MDFe! Msg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
    GravaArquivoMDFe(CaminhoMDFe(parametro("PATHXML_MDFE"),
                         kPrefixoPendente + chave + QStringLiteral(".xml")),
                 MontaDocumentoMDFe(d));
    dm_.adoconn().exec(QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 3"
                                      " WHERE MDFE_CHAVEACESSO = ? AND MDFE_SITUACAO IN (2, 3, 10)"),
                       {chave});
    AtualizaResultadoMDFe(chave, QStringLiteral("XML Gerado"));
}

void ServicosMDFe::GeraXMLMDFe(int empresa, int filial)
{
    dm_.adodts_NFEStatus.Close();
    dm_.adodts_NFEStatus.Open();
    db::RowSet fontes = PRC_NFE_CONSROMPARAXMLMDFE(dm_.adoconn(), empresa, filial);
    painel_.Situacao(QStringLiteral("1/4 - Criando chave de acesso..."));
    painel_.Progresso(0, int(fontes.size()));
    for (qsizetype i = 0; i < fontes.size(); ++i) {
        const LinhaMDFe f(fontes, i);
        if (!f.preenchido("MDFE_CHAVEACESSO") || f.V("MDFE_TIPOEMISSAO") != QLatin1String("2"))
            GeraChaveAcessoMDFe(f);
        painel_.Progresso(int(i + 1), int(fontes.size()));
    }
    fontes = PRC_NFE_CONSROMPARAXMLMDFE(dm_.adoconn(), empresa, filial);
    painel_.Situacao(QStringLiteral("2/4 - Gerando arquivo XML..."));
    painel_.Progresso(0, int(fontes.size()));
    const int ambienteAtual = ambiente();
    for (qsizetype i = 0; i < fontes.size(); ++i) {
        const LinhaMDFe f(fontes, i);
        if (!f.preenchido("MDFE_CHAVEACESSO"))
            continue;
        geraDocumento(f, ambienteAtual);
        painel_.Progresso(int(i + 1), int(fontes.size()));
    }
}

} // namespace tarvo::nfe
