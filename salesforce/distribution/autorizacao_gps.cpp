#include "salesforce/distribution/autorizacao_gps.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/db/database.h"
#include "salesforce/distribution/autorizacao_pda.h"
#include "salesforce/distribution/distribuicao_gps.h"
#include "salesforce/distribution/geracao_pda.h"
#include "salesforce/pdas_config.h"
#include "salesforce/pdas_gps.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

struct CampoGps {
    const char16_t *coluna;
    TipoLiteral tipo;
};

// CAMPO_1 to CAMPO_8; CAMPO_9 to CAMPO_13 are empty and the weekday hours follow.
constexpr CampoGps kCamposGps[] = {
    {u"URL_WEBSERVICE1", TipoLiteral::Texto},   {u"URL_WEBSERVICE2", TipoLiteral::Texto},
    {u"URL_WEBSERVICE3", TipoLiteral::Texto},   {u"ID_AUTENTICACAO_CLI", TipoLiteral::Texto},
    {u"DIR_SINCRONIZACAO", TipoLiteral::Texto}, {u"TEMPO_LEITURA_GPS", TipoLiteral::Numero},
    {u"TEMPO_TRANSM_GPS", TipoLiteral::Numero}, {u"GPS_ATIVO", TipoLiteral::Texto},
};

constexpr const char16_t *kHorasGps[] = {
    u"DT_INI_SEG", u"DT_FIM_SEG", u"DT_INI_TER", u"DT_FIM_TER", u"DT_INI_QUA",
    u"DT_FIM_QUA", u"DT_INI_QUI", u"DT_FIM_QUI", u"DT_INI_SEX", u"DT_FIM_SEX",
    u"DT_INI_SAB", u"DT_FIM_SAB", u"DT_INI_DOM", u"DT_FIM_DOM",
};

QString criaTabelaGps()
{
    QStringList colunas;
    for (int n = 1; n <= 27; ++n) {
        const QString tipo = n <= 3   ? u"VARCHAR(180)"_s
                             : n == 4 ? u"VARCHAR(8)"_s
                             : n == 5 ? u"VARCHAR(150)"_s
                             : n <= 7 ? u"INT"_s
                             : n <= 12 ? u"VARCHAR( 1 )"_s
                                       : u"VARCHAR( 5 )"_s;
        colunas << u"CAMPO_%1 %2"_s.arg(n).arg(tipo);
    }
    return u"CREATE TABLE GPS_CONFIG (%1)"_s.arg(colunas.join(u", "_s));
}

QString idAutenticacaoEmpresaGps(db::Database &db, int empresa)
{
    return db.scalar(u"SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {empresa})
        .toString()
        .trimmed();
}

// Writes and delivers one handheld's document; its seller code for the memo.
void autorizaPdaGps(db::Database &db, const OpcoesAutorizacao &o, const QString &url,
                    const QString &id, const PdaDistribuicao &pda, QString &codVend)
{
    const VendedorPdaGps v = VendedorEConfigGps(db, o.empresa, pda.idPda);
    if (!v.gps)
        throw Error(u"Não foi encontrada nenhuma configuração adicional para o PDA selecionado."_s);
    // Without a seller the document would be named for nobody.
    if (v.COD_VEND == 0)
        throw Error(u"Nenhum vendedor da empresa usa o PDA %1."_s.arg(pda.idPda));
    codVend = QString::number(v.COD_VEND);
    const db::RowSet parametros = ConsultaParametrosGPS(db, o.empresa, pda.idPda);
    if (parametros.isEmpty())
        throw Error(u"Parâmetros GPS do PDA não encontrados."_s);
    const QString nome = NomeArquivoConfigVendedor(id, codVend);
    const QString caminho =
        CaminhoPastaGravada(pda.pastaXml, nome, u"DIRTEMPDOWNLOADPDB (Cadastro PDAs)"_s);
    EntregaDocumentoConfigPda(url, id, caminho, nome,
                              DocumentoScriptsPda(MontaScriptsConfigGps(parametros)));
}

} // namespace

QString RotinaAutorizacaoGps()
{
    return u"Autorização"_s;
}

QList<PdaDistribuicao> CarregaPdasGps(db::Database &db, int empresa, int usuario)
{
    QList<PdaDistribuicao> out;
    for (const PdaDistribuicao &p : PesquisaPdas(db, empresa, usuario, QString(), u"Win-Total"_s)) {
        if (ConsultaConfigGps(db, empresa, p.idPda))
            out << p;
    }
    return out;
}

QList<ScriptPda> MontaScriptsConfigGps(const db::RowSet &p)
{
    if (p.isEmpty())
        throw Error(u"Parâmetros GPS do PDA não encontrados."_s);
    const auto valor = [&p](const QString &c) {
        return p.columnIndex(c) < 0 ? QVariant() : p.value(0, c);
    };
    QStringList colunas, valores;
    for (const CampoGps &c : kCamposGps) {
        const QString coluna = QString::fromUtf16(c.coluna);
        valores << literalConfig(valor(coluna), c.tipo, coluna);
    }
    for (int n = 9; n <= 13; ++n)
        valores << literalTexto(QString());
    for (const char16_t *h : kHorasGps) {
        const QString coluna = QString::fromUtf16(h);
        valores << literalConfig(valor(coluna), TipoLiteral::Texto, coluna);
    }
    for (int n = 1; n <= 27; ++n)
        colunas << u"CAMPO_%1"_s.arg(n);
    return {{u"0001"_s, u"DROP TABLE IF EXISTS GPS_CONFIG"_s},
            {u"0002"_s, criaTabelaGps()},
            {u"0003"_s, insertScript(u"GPS_CONFIG", colunas, valores)}};
}

ResultadoAutorizacao AutorizaPdasGps(db::Database &db, const OpcoesAutorizacao &o)
{
    app::exigeDireitoRotina(db, o.empresa, o.codUsuario, SistemaAdmAfv(), RotinaAutorizacaoGps(),
                            app::Direito::Incluir);
    ResultadoAutorizacao r;
    const QString id = idAutenticacaoEmpresaGps(db, o.empresa);
    if (id.isEmpty()) {
        r.semIdAutenticacao = true;
        return r;
    }
    const QString url = o.urlCentral.trimmed().isEmpty() ? UrlWebServiceCentralPda() : o.urlCentral;
    for (const PdaDistribuicao &pda :
         PesquisaPdas(db, o.empresa, o.codUsuario, o.idPda.trimmed())) {
        ++r.processados;
        if (!r.memo.isEmpty())
            r.memo << QString(23, u'*');
        QString codVend;
        QString status = u"Status           : Autorização Enviada com Sucesso!"_s;
        QString motivo;
        try {
            if (url.isEmpty())
                throw Error(u"Endereço do web service central não configurado."_s);
            autorizaPdaGps(db, o, url, id, pda, codVend);
        } catch (const std::exception &e) {
            ++r.erros;
            status = u"Status           : Erro ao realizar envio de autorização!"_s;
            motivo = u"Erro ao autorizar GPS. Msg Orig: "_s + errorMessage(e);
        }
        r.memo << u"PDA              : "_s + pda.modelo << u"Autenticação: "_s + id
               << u"Dispositivo   : "_s + codVend << status;
        if (!motivo.isEmpty())
            r.memo << u"Motivo           : "_s + motivo;
    }
    return r;
}

QString MensagemFinalAutorizacaoGps(const ResultadoAutorizacao &r)
{
    if (r.processados == 0)
        return {};
    if (r.erros > 0)
        return u"Autorização GPS finalizada com %1 PDA(s) com erro. Verifique o resultado."_s.arg(
            r.erros);
    return u"GPS autorizado com sucesso!\n*****************************\nInforme ao operador do"
           " PDA\n"_s +
           r.memo.join(u'\n');
}

} // namespace tarvo::salesforce
