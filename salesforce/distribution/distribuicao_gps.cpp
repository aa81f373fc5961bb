/*
 * Sends the handhelds that have GPS settings their GPS configuration and reports the run as a log
 * with counts. DistribuiConfigGps checks the user's right, picks the handhelds and reads the
 * company's service address and id once, then serves the handhelds one at a time. For each,
 * ConsultaParametrosGPS reads the joined parameters, MontaConfigGPS turns them into numbered
 * fields, and the pack is written to the handheld's folder before it goes to the web service. An
 * exception on the way ends the run, whereas an answer other than the success text counts only
 * against that handheld.
 */
#include "salesforce/distribution/distribuicao_gps.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/db/database.h"
#include "framework/records/delimited_record.h"
#include "salesforce/distribution/escritor_xml_texto.h"
#include "salesforce/distribution/geracao_pda.h"
#include "salesforce/pdas_config.h"
#include "salesforce/pdas_gps.h"
#include "salesforce/shared/roravarevid_util.h"

#include <QSqlQuery>

#include <memory>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

const QString kLinhaAsteriscosGps = QString(62, u'*');

// Column names of one weekday: its flag, then its start and end hours.
struct DiaGps {
    const char16_t *flag;
    const char16_t *inicio;
    const char16_t *fim;
};

// The order here fixes the field numbers MontaConfigGPS gives the hours: the first entry fills
// CAMPO_14 and CAMPO_15, the last CAMPO_26 and CAMPO_27. Moving an entry would put a day's hours
// under another day's numbers.
constexpr DiaGps kDiasGps[] = {
    {u"SEGUNDA", u"DT_INI_SEG", u"DT_FIM_SEG"}, {u"TERCA", u"DT_INI_TER", u"DT_FIM_TER"},
    {u"QUARTA", u"DT_INI_QUA", u"DT_FIM_QUA"},  {u"QUINTA", u"DT_INI_QUI", u"DT_FIM_QUI"},
    {u"SEXTA", u"DT_INI_SEX", u"DT_FIM_SEX"},   {u"SABADO", u"DT_INI_SAB", u"DT_FIM_SAB"},
    {u"DOMINGO", u"DT_INI_DOM", u"DT_FIM_DOM"},
};

struct ServicoGps {
    QString url, id;
};

// Both texts come back empty when the company has no row. Trimming makes an id of blanks count as
// empty in DistribuiConfigGps.
ServicoGps servicoEmpresaGps(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT URL_WEBService1, ID_AUTENTICACAO_CLI FROM PDAS_CONFIG"
                          " WHERE COD_EMP = ?"_s,
                          {empresa});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// Writes and sends one handheld's pack; the service's answer.
QString distribuiPdaGps(db::Database &db, int empresa, const ServicoGps &s,
                        const PdaDistribuicao &pda)
{
    EscritorXmlTexto e;
    e.abre(u"DataSet");
    e.abre(u"DataSetConfig");
    e.acrescenta(MontaConfigGPS(ConsultaParametrosGPS(db, empresa, pda.idPda)));
    e.fecha(u"DataSetConfig");
    e.fecha(u"DataSet");
    // Written before the send, so the local copy stays behind even when the service refuses the
    // pack or the call throws. File and service get the same bytes.
    const QString caminho =
        CaminhoPastaGravada(pda.pastaXml, NomePacoteGps(), u"DIRTEMPDOWNLOADPDB (Cadastro PDAs)"_s);
    records::gravaArquivoCompleto(caminho, e.texto());
    const std::unique_ptr<RORAVArevid_Util> cliente = CriaRORAVArevidUtil();
    return cliente->EnviaArquivo(s.url, s.id, pda.ftpSincron, e.texto(), NomePacoteGps());
}

} // namespace

QString RotinaDistribuirGps()
{
    return u"Distribuir"_s;
}

db::RowSet ConsultaParametrosGPS(db::Database &db, int empresa, const QString &idPda)
{
    const std::optional<PdaGps> gps = ConsultaConfigGps(db, empresa, idPda);
    if (!gps)
        throw Error(u"Não foi encontrada nenhuma configuração adicional para o PDA selecionado."_s);
    const QString tipo = gps->TIPO_MONITORAMENTO.trimmed();
    // The table is chosen by code, never from the stored text.
    const QString tabela = tipo == u"V"_s   ? u"TPARAMETROS_ZARERODUD"_s
                           : tipo == u"E"_s ? u"TPARAMETROS_ROVIDUROZIV"_s
                                            : QString();
    // Another monitoring type gives a set without rows, which MontaConfigGPS turns into an error.
    if (tabela.isEmpty())
        return {};
    QSqlQuery q = db.exec(
        u"SELECT P.URL_WEBSERVICE1, COALESCE(P.URL_WEBSERVICE2, P.URL_WEBSERVICE1) AS"
        " URL_WEBSERVICE2, COALESCE(P.URL_WEBSERVICE3, P.URL_WEBSERVICE1) AS URL_WEBSERVICE3,"
        " P.ID_AUTENTICACAO_CLI, G.DIR_SINCRONIZACAO, G.TEMPO_LEITURA_GPS, G.TEMPO_TRANSM_GPS,"
        " G.GPS_ATIVO, P.SEGUNDA, P.TERCA, P.QUARTA, P.QUINTA, P.SEXTA, P.SABADO, P.DOMINGO,"
        " P.DT_INI_SEG, P.DT_FIM_SEG, P.DT_INI_TER, P.DT_FIM_TER, P.DT_INI_QUA, P.DT_FIM_QUA,"
        " P.DT_INI_QUI, P.DT_FIM_QUI, P.DT_INI_SEX, P.DT_FIM_SEX, P.DT_INI_SAB, P.DT_FIM_SAB,"
        " P.DT_INI_DOM, P.DT_FIM_DOM FROM "_s +
            tabela +
            u" P JOIN PDAS_PDAGPS G ON G.COD_EMP = P.COD_EMP"
            " WHERE P.COD_EMP = ? AND G.ID_PDA = ?"_s,
        {empresa, idPda.trimmed()});
    return db::RowSet::fromQuery(q);
}

// CAMPO_1 to CAMPO_8 come from the settings in the order listed below, and the days' hours start
// at CAMPO_14. Only the set's first row is read.
QByteArray MontaConfigGPS(const db::RowSet &p)
{
    if (p.isEmpty())
        throw Error(u"Parâmetros GPS do PDA não encontrados."_s);
    const auto v = [&p](const QString &c, QStringView tipo = u"S") {
        return FormataValorCampo(p.value(0, c), tipo);
    };
    QStringList campos{v(u"URL_WEBSERVICE1"_s),        v(u"URL_WEBSERVICE2"_s),
                       v(u"URL_WEBSERVICE3"_s),        v(u"ID_AUTENTICACAO_CLI"_s),
                       v(u"DIR_SINCRONIZACAO"_s),      v(u"TEMPO_LEITURA_GPS"_s, u"I"),
                       v(u"TEMPO_TRANSM_GPS"_s, u"I"), v(u"GPS_ATIVO"_s)};
    // Five empty fields hold the places CAMPO_9 to CAMPO_13; without them Monday's start would
    // move from CAMPO_14 to CAMPO_9.
    for (int n = 9; n <= 13; ++n)
        campos << QString();
    for (const DiaGps &d : kDiasGps) {
        // The flag is trimmed but must be a capital S. Otherwise the day still adds two empty
        // fields, which keeps the later days' numbers in place.
        const bool marcado = v(QString::fromUtf16(d.flag)) == u"S"_s;
        campos << (marcado ? v(QString::fromUtf16(d.inicio)) : QString())
               << (marcado ? v(QString::fromUtf16(d.fim)) : QString());
    }
    EscritorXmlTexto e;
    e.abre(u"Config");
    for (qsizetype i = 0; i < campos.size(); ++i)
        e.elemento(u"CAMPO_%1"_s.arg(i + 1), campos[i]);
    e.fecha(u"Config");
    return e.tomaTexto();
}

ResultadoDistribuicaoGps DistribuiConfigGps(db::Database &db, int empresa, int usuario)
{
    app::exigeDireitoRotina(db, empresa, usuario, SistemaAdmAfv(), RotinaDistribuirGps(),
                            app::Direito::Incluir);
    ResultadoDistribuicaoGps r;
    r.log << kLinhaAsteriscosGps
          << u"                       Verificando PDAs                       "_s
          << kLinhaAsteriscosGps;
    QList<PdaDistribuicao> pdas;
    // Handhelds without GPS settings are left out before the count, so they neither weigh in the
    // progress maximum nor run into the error ConsultaParametrosGPS throws for them. With 4 left,
    // the maximum is 12.
    for (const PdaDistribuicao &p : PesquisaPdas(db, empresa, usuario, QString(), u"Win-Total"_s)) {
        if (ConsultaConfigGps(db, empresa, p.idPda))
            pdas << p;
    }
    r.progressoMaximo = 3 * int(pdas.size());
    const ServicoGps s = servicoEmpresaGps(db, empresa);
    for (const PdaDistribuicao &pda : pdas) {
        // Checked inside the loop, so with no handhelds to serve an empty id is not reported. The
        // return comes before the first pack is written and skips the closing log lines.
        if (s.id.isEmpty()) {
            r.semIdAutenticacao = true;
            return r;
        }
        const QString nome = pda.idPda + u'-' + pda.modelo.trimmed();
        r.log << u"Preparando  PDA           : "_s + nome;
        try {
            const QString resposta = distribuiPdaGps(db, empresa, s, pda);
            r.log << u"Distribuindo PDA          : "_s + nome;
            if (resposta.trimmed() != SucessoWebServicePda()) {
                ++r.erros;
                r.log << u"Erro no envio PDA         : "_s + nome + u" - "_s + resposta.trimmed();
                continue;
            }
            r.log << u"Distribuição Concluida PDA: "_s + nome;
        } catch (const std::exception &e) {
            // An exception ends the run here: the handhelds after this one get no pack, while the
            // closing lines are still logged.
            ++r.erros;
            r.mensagemErro = u"Erro ao autorizar GPS. Msg Orig: "_s + errorMessage(e);
            break;
        }
    }
    r.log << kLinhaAsteriscosGps
          << u"               Fim da Distribuição PDAs-GPS                   "_s
          << kLinhaAsteriscosGps;
    return r;
}

} // namespace tarvo::salesforce
