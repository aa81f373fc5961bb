#include "salesforce/distribution/autorizacao_envio.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/core/registry_store.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/records/delimited_record.h"
#include "salesforce/distribution/autorizacao_pda.h"
#include "salesforce/distribution/geracao_pda.h"
#include "salesforce/distribution/pacote_xml_fontes_parcial.h"
#include "salesforce/pdas_config.h"
#include "salesforce/shared/roravarevid_util.h"

#include <QSqlQuery>

#include <memory>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The application's flag column, chosen by code.
QString condicaoSolucao(const QString &orbelo, const QString &sarvik)
{
    const bool o = orbelo.trimmed() == u"S"_s;
    const bool s = sarvik.trimmed() == u"S"_s;
    if (o && s)
        return u"(S.HAB_ORBELO = 'S' OR S.HAB_SARVIK = 'S')"_s;
    if (o)
        return u"S.HAB_ORBELO = 'S'"_s;
    if (s)
        return u"S.HAB_SARVIK = 'S'"_s;
    return u"1 = 0"_s;
}

db::RowSet leCatalogoPda(db::Database &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    return db::RowSet::fromQuery(q);
}

QString abreSegredoAutorizacao(db::Database &db, const QVariant &guardado)
{
    const QString v = guardado.toString();
    return SecretStore::isSealed(v) ? db::installationSecrets(db).open(v) : v;
}

QString textoConfigPda(const db::RowSet &r, const QString &coluna)
{
    return r.columnIndex(coluna) < 0 ? QString() : r.value(0, coluna).toString().trimmed();
}

QString idAutenticacaoEmpresa(db::Database &db, int empresa)
{
    return db.scalar(u"SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {empresa})
        .toString()
        .trimmed();
}

bool enviaConexaoBancoAutorizacao()
{
    return registryRead(chaveSistemaTarvo(), u"AfvEnviaConexaoBancoPda"_s)
               .value_or(QVariant())
               .toString()
               .trimmed() == u"S"_s;
}


const QString kAsteriscosAutorizacao = QString(69, u'*');

// Writes and delivers one handheld's document; the seller code for the memo.
void autorizaVendedor(db::Database &db, const OpcoesAutorizacao &o, const QString &url,
                      const QString &id, const PdaDistribuicao &pda, QString &codVend)
{
    DadosConfigVendedor d;
    d.config = ConsultaConfigPacoteXml(db, o.empresa, pda.idPda);
    if (d.config.isEmpty())
        throw Error(u"Configuração do PDA %1 não encontrada."_s.arg(pda.idPda));
    codVend = textoConfigPda(d.config, u"COD_VEND"_s);
    d.config2 = ConsultaConfigAfv(db, o.empresa, pda.idPda);
    if (textoConfigPda(d.config, u"MODELO_CAPTA_PD"_s) == u"3"_s) {
        d.catalogo = CatalogoPda{PRC_AFVC_CONS_DATASETXML(db, u"S"_s, u"N"_s),
                                 PRC_AFVC_CONS_SEGMENTOS(db, u"S"_s, u"N"_s),
                                 PRC_AFVC_CONS_SEGMENTOSDISTRIB(db, u"S"_s, u"N"_s)};
    }
    d.enviaConexaoBanco = enviaConexaoBancoAutorizacao();
    const QString nome = NomeArquivoConfigVendedor(id, codVend);
    const QString caminho =
        CaminhoPastaGravada(pda.pastaXml, nome, u"DIRTEMPDOWNLOADPDB (Cadastro PDAs)"_s);
    QByteArray documento;
    {
        // The login is opened only while this document is written.
        d.senhaPda = abreSegredoAutorizacao(db, d.config.value(0, u"SENHA_PDA"_s));
        documento = DocumentoScriptsPda(MontaScriptsConfigVendedor(d));
        d.senhaPda.fill(u' ');
        d.senhaPda.clear();
    }
    EntregaDocumentoConfigPda(url, id, caminho, nome, documento);
}

struct PdaSupervisor {
    QString idPda, modelo, pasta;
};

QList<PdaSupervisor> PesquisaPdasSupervisor(db::Database &db, int empresa, const QString &idPda)
{
    QString sql = u"SELECT ID_PDA, MODELO, DIRTEMPDOWNLOADPDB FROM PDAS_PDA WHERE COD_EMP = ?"
                  " AND ATIVO = 'S' AND HAB_SUPERVISOR = 'S'"_s;
    QVariantList parametros{empresa};
    if (!idPda.trimmed().isEmpty()) {
        sql += u" AND ID_PDA = ?"_s;
        parametros << idPda.trimmed();
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY ID_PDA"_s, parametros);
    QList<PdaSupervisor> out;
    while (q.next())
        out.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                    q.value(2).toString()});
    return out;
}

void autorizaSupervisor(db::Database &db, const OpcoesAutorizacao &o, const QString &url,
                        const QString &id, const PdaSupervisor &pda)
{
    DadosConfigSupervisor d;
    d.config = PRC_DISTRIB_SUPD_CONFIG_SUPERVISOR(db, o.empresa, pda.idPda);
    if (d.config.isEmpty())
        throw Error(u"Configuração do PDA %1 não encontrada."_s.arg(pda.idPda));
    d.catalogo = CatalogoPda{PRC_AFVC_CONS_DATASETXML(db, u"N"_s, u"S"_s),
                             PRC_AFVC_CONS_SEGMENTOS(db, u"N"_s, u"S"_s),
                             PRC_AFVC_CONS_SEGMENTOSDISTRIB(db, u"N"_s, u"S"_s)};
    d.planilhas = PlanilhasSupervisor{PRC_AFVC_CONS_DATASETXML_CAMPOS(db, u"N"_s, u"S"_s),
                                      PRC_AFVC_CONS_SUPD_PLANILHAS(db),
                                      PRC_AFVC_CONS_PLAN_DATASET(db),
                                      PRC_AFVC_CONS_PLAN_DATASET_CAMPOS(db),
                                      PRC_AFVC_CONS_SUPD_PERIODOS(db),
                                      PRC_AFVC_CONS_SUPD_LINHAS(db)};
    const QString nome = NomeArquivoConfigSupervisor(id, pda.idPda);
    const QString caminho =
        CaminhoPastaGravada(pda.pasta, nome, u"DIRTEMPDOWNLOADPDB (Cadastro PDAs)"_s);
    QByteArray documento;
    {
        // The login is opened only while this document is written.
        d.senha = abreSegredoAutorizacao(db, d.config.value(0, u"PW"_s));
        documento = DocumentoScriptsPda(MontaScriptsConfigSupervisor(d));
        d.senha.fill(u' ');
        d.senha.clear();
    }
    EntregaDocumentoConfigPda(url, id, caminho, nome, documento);
}

} // namespace

db::RowSet PRC_AFVC_CONS_DATASETXML_CAMPOS(db::Database &db, const QString &PHAB_ORBELO,
                                           const QString &PHAB_SARVIK)
{
    return leCatalogoPda(
        db, u"SELECT C.ID_DATASETXML, C.ID_DATASETXML_CAMPOS, C.NOME, C.TIPO, C.FIELD_NAME,"
            " C.NOME_EXIBICAO FROM AFVC_DATASETXML_CAMPOS C"
            " WHERE EXISTS (SELECT 1 FROM AFVC_SEGMENTOSDISTRIB D"
            " JOIN AFVC_SEGMENTOS S ON S.ID_SEGMENTO = D.ID_SEGMENTO"
            " WHERE D.ID_DATASETXML = C.ID_DATASETXML AND S.SITUACAO = '1' AND "_s +
                condicaoSolucao(PHAB_ORBELO, PHAB_SARVIK) +
                u") ORDER BY C.ID_DATASETXML, C.ID_DATASETXML_CAMPOS"_s);
}

db::RowSet PRC_AFVC_CONS_SUPD_PLANILHAS(db::Database &db)
{
    return leCatalogoPda(db, u"SELECT COD_PLAN, COD_ABA, COD_EXIB, NOME_EXIB, HAB_GRAF,"
                             " FILIAL_SELEC, COD_GRAF, TOP_GRAF, VISIVEL, 0 AS ID_DETALHE,"
                             " 0 AS COD_DETALHE FROM SUPD_PLANILHAS ORDER BY COD_PLAN"_s);
}

db::RowSet PRC_AFVC_CONS_PLAN_DATASET(db::Database &db)
{
    return leCatalogoPda(db, u"SELECT COD_PLAN, ID_DATASETXML FROM SUPD_PLAN_DATASET"
                             " ORDER BY COD_PLAN, ID_DATASETXML"_s);
}

db::RowSet PRC_AFVC_CONS_PLAN_DATASET_CAMPOS(db::Database &db)
{
    return leCatalogoPda(db, u"SELECT COD_PLAN, ID_DATASETXML, ID_DATASETXML_CAMPOS, HAB_SELEC,"
                             " CAMPO_FIXO, VISIVEL, SEQ FROM SUPD_PLAN_DATASET_CAMPOS"
                             " ORDER BY COD_PLAN, ID_DATASETXML, ID_DATASETXML_CAMPOS"_s);
}

db::RowSet PRC_AFVC_CONS_SUPD_PERIODOS(db::Database &db)
{
    return leCatalogoPda(db, u"SELECT COD_PLAN, COD_PERIODO, DESCRICAO, NOME_EXIB, HAB_SELEC, SEQ,"
                             " VISIVEL, CAMPO_FIXO FROM SUPD_PERIODOS ORDER BY COD_PLAN, SEQ,"
                             " COD_PERIODO"_s);
}

db::RowSet PRC_AFVC_CONS_SUPD_LINHAS(db::Database &db)
{
    return leCatalogoPda(db, u"SELECT COD_PLAN, COD_LINHA, DESCRICAO, NOME_EXIB, HAB_SELEC,"
                             " COD_EXIB, VISIVEL, CAMPO_FIXO FROM SUPD_LINHAS"
                             " ORDER BY COD_PLAN, COD_LINHA"_s);
}

db::RowSet PRC_DISTRIB_SUPD_CONFIG_SUPERVISOR(db::Database &db, int PCOD_EMP,
                                              const QString &PID_PDA)
{
    QSqlQuery q = db.exec(
        u"SELECT P.MODELO AS SUP, P.USUARIO_PDA AS LG, P.SENHA_PDA AS PW, P.FTP_SINCRON AS FLD,"
        " G.ID_AUTENTICACAO_CLI AS ID, G.URL_WEBService1 AS UWS1,"
        " COALESCE(G.URL_WEBService2, G.URL_WEBService1) AS UWS2,"
        " COALESCE(G.URL_WEBService3, G.URL_WEBService1) AS UWS3,"
        " P.TICKET_MED_XX_MESES AS TKTMED, P.COMPRA_MED_XX_MESES AS VLRCMP"
        " FROM PDAS_PDA P LEFT JOIN PDAS_CONFIG G ON G.COD_EMP = P.COD_EMP"
        " WHERE P.COD_EMP = ? AND P.ID_PDA = ?"_s,
        {PCOD_EMP, PID_PDA.trimmed()});
    db::RowSet r = db::RowSet::fromQuery(q);
    for (const QString &c : {u"RKGCLI"_s, u"RKGCLITOP"_s, u"RKGCLILAST"_s, u"RKGPRO"_s,
                             u"RKGPROTOP"_s, u"RKGPROLAST"_s}) {
        r.columns << c;
        for (QVariantList &linha : r.rows)
            linha << 0;
    }
    return r;
}

db::RowSet PRC_AFVC_CONS_SEGMENTOS(db::Database &db, const QString &PHAB_ORBELO,
                                   const QString &PHAB_SARVIK)
{
    return leCatalogoPda(
        db, u"SELECT S.ID_SEGMENTO, S.NOME, S.NOME_ARQUIVO_XML, S.ADIC_HORARIO_NOME_ARQUIVO"
            " FROM AFVC_SEGMENTOS S WHERE S.SITUACAO = '1' AND "_s +
                condicaoSolucao(PHAB_ORBELO, PHAB_SARVIK) + u" ORDER BY S.ID_SEGMENTO"_s);
}

db::RowSet PRC_AFVC_CONS_SEGMENTOSDISTRIB(db::Database &db, const QString &PHAB_ORBELO,
                                          const QString &PHAB_SARVIK)
{
    return leCatalogoPda(db, u"SELECT D.ID_SEGDISTR, D.ID_SEGMENTO, D.ID_DATASETXML"
                             " FROM AFVC_SEGMENTOSDISTRIB D"
                             " JOIN AFVC_SEGMENTOS S ON S.ID_SEGMENTO = D.ID_SEGMENTO"
                             " WHERE S.SITUACAO = '1' AND "_s +
                                 condicaoSolucao(PHAB_ORBELO, PHAB_SARVIK) +
                                 u" ORDER BY D.ID_SEGDISTR"_s);
}

db::RowSet PRC_AFVC_CONS_DATASETXML(db::Database &db, const QString &PHAB_ORBELO,
                                    const QString &PHAB_SARVIK)
{
    return leCatalogoPda(
        db, u"SELECT X.ID_DATASETXML, X.NOME FROM AFVC_DATASETXML X"
            " WHERE EXISTS (SELECT 1 FROM AFVC_SEGMENTOSDISTRIB D"
            " JOIN AFVC_SEGMENTOS S ON S.ID_SEGMENTO = D.ID_SEGMENTO"
            " WHERE D.ID_DATASETXML = X.ID_DATASETXML AND S.SITUACAO = '1' AND "_s +
                condicaoSolucao(PHAB_ORBELO, PHAB_SARVIK) + u") ORDER BY X.ID_DATASETXML"_s);
}

void EntregaDocumentoConfigPda(const QString &url, const QString &id, const QString &caminho,
                                const QString &nome, const QByteArray &documento)
{
    records::gravaArquivoCompleto(caminho, documento, records::AcessoArquivo::SoDono);
    const std::unique_ptr<RORAVArevid_Util> cliente = CriaRORAVArevidUtil();
    const QString resposta = cliente->EnviaArquivo(url, id, PastaConfigWebServicePda(),
                                                   documento.trimmed(), nome.trimmed());
    // An error answer is a failure, not a success.
    if (resposta.trimmed() != SucessoWebServicePda())
        throw Error(resposta.trimmed().isEmpty() ? u"O serviço não respondeu."_s
                                                 : resposta.trimmed());
}

QString UrlWebServiceCentralPda()
{
    return registryRead(chaveSistemaTarvo(), u"AfvUrlWebServiceCentral"_s)
        .value_or(QVariant())
        .toString()
        .trimmed();
}

ResultadoAutorizacao AutorizaPdasVendedor(db::Database &db, const OpcoesAutorizacao &o)
{
    app::exigeDireitoRotina(db, o.empresa, o.codUsuario, SistemaAdmAfv(),
                            RotinaAutorizacaoVendedor(), app::Direito::Incluir);
    ResultadoAutorizacao r;
    const QString id = idAutenticacaoEmpresa(db, o.empresa);
    if (id.isEmpty()) {
        r.semIdAutenticacao = true;
        return r;
    }
    const QString url = o.urlCentral.trimmed().isEmpty() ? UrlWebServiceCentralPda() : o.urlCentral;
    for (const PdaDistribuicao &pda :
         PesquisaPdas(db, o.empresa, o.codUsuario, o.idPda.trimmed())) {
        ++r.processados;
        r.memo << kAsteriscosAutorizacao;
        QString codVend;
        try {
            if (url.isEmpty())
                throw Error(u"Endereço do web service central não configurado."_s);
            autorizaVendedor(db, o, url, id, pda, codVend);
            r.memo << u"PDA              : "_s + pda.modelo << u"Autenticação: "_s + id
                   << u"Vendedor      : "_s + codVend
                   << u"Status           : Autorização Enviada com Sucesso!"_s;
        } catch (const std::exception &e) {
            ++r.erros;
            r.memo << u"PDA              : "_s + pda.modelo << u"Autenticação: "_s + id
                   << u"Vendedor      : "_s + codVend
                   << u"Status           : Erro ao realizar envio de autorização!"_s
                   << u"Motivo           : "_s + errorMessage(e);
        }
    }
    return r;
}

QString RotinaAutorizacaoVendedor()
{
    return u"Autorização de Vendedor"_s;
}

QString RotinaAutorizacaoSupervisor()
{
    return u"Autorização de Supervisor"_s;
}

ResultadoAutorizacao AutorizaPdasSupervisor(db::Database &db, const OpcoesAutorizacao &o)
{
    app::exigeDireitoRotina(db, o.empresa, o.codUsuario, SistemaAdmAfv(),
                            RotinaAutorizacaoSupervisor(), app::Direito::Incluir);
    ResultadoAutorizacao r;
    const QString id = idAutenticacaoEmpresa(db, o.empresa);
    if (id.isEmpty()) {
        r.semIdAutenticacao = true;
        return r;
    }
    const QString url = o.urlCentral.trimmed().isEmpty() ? UrlWebServiceCentralPda() : o.urlCentral;
    for (const PdaSupervisor &pda : PesquisaPdasSupervisor(db, o.empresa, o.idPda)) {
        ++r.processados;
        r.memo << kAsteriscosAutorizacao;
        try {
            if (url.isEmpty())
                throw Error(u"Endereço do web service central não configurado."_s);
            autorizaSupervisor(db, o, url, id, pda);
            r.memo << u"ID PDA         : "_s + pda.idPda << u"Descrição     : "_s + pda.modelo
                   << u"Autenticação: "_s + id
                   << u"Status           : Autorização Enviada com Sucesso!"_s;
        } catch (const std::exception &e) {
            ++r.erros;
            r.memo << u"ID PDA        : "_s + pda.idPda << u"Descrição    : "_s + pda.modelo
                   << u"Autenticação: "_s + id
                   << u"Status           : Erro ao realizar envio de autorização!"_s
                   << u"Motivo           : "_s + errorMessage(e);
        }
    }
    return r;
}

QString MensagemFinalAutorizacao(const ResultadoAutorizacao &r)
{
    return r.processados > 0 ? u"Processo de autorização finalizado!"_s : QString();
}

} // namespace tarvo::salesforce
