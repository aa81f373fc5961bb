/*
 * Reads, searches and saves the GPS settings of a company's handhelds. Both readers build on one
 * SELECT and one row mapper, which must agree on the column order. The save runs from the right
 * check through the validation and the range checks to a single UPDATE in a transaction, and it
 * stores the minutes worked out from the positions beside the positions themselves. Refusals leave
 * the save as Error, before anything is committed.
 */
#include "salesforce/pdas_gps.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "salesforce/capture/caixa_vendedor.h"
#include "salesforce/pdas_config.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

int MinutosLeituraGps(int posicao)
{
    return 9 - posicao;
}

int MinutosTransmissaoGps(int posicao)
{
    return 13 - posicao;
}

// With reading positions 1 to 8 and transmission positions 3 to 10 the value runs from 2 to 16.
// Positions 4 and 3 give 5, still green; 5 and 8 give 11, still yellow; 8 and 10 give 16, red.
ConsumoEnergia ConsumoEnergiaGps(int posicaoLeitura, int posicaoTransmissao)
{
    ConsumoEnergia c;
    c.valor = posicaoLeitura + posicaoTransmissao - 2;
    c.cor = c.valor <= 5 ? CorConsumo::Verde
                         : (c.valor <= 11 ? CorConsumo::Amarelo : CorConsumo::Vermelho);
    return c;
}

std::optional<QString> ValidaPdaGps(const PdaGps &pda)
{
    if (pda.DIR_SINCRONIZACAO.trimmed().isEmpty())
        return u"Diretório de sincronização deve ser preenchido!"_s;
    // Compared in minutes because a higher position means fewer of them. Reading at 1 is 8
    // minutes: transmission at 5 is also 8 and is refused, while 4 is 9 and passes.
    if (MinutosLeituraGps(pda.POSICAO_LEITURA_GPS) >= MinutosTransmissaoGps(pda.POSICAO_TRANSM_GPS))
        return u"Tempo de Leitura do GPS deve ser menor que o Tempo de Transmissão de Dados GPS"_s;
    return std::nullopt;
}

namespace {

// linhaGps reads these columns by index, so a change of order must be made in both. The LEFT JOIN
// keeps a GPS row whose handheld is not in PDAS_PDA, and the text ends in its WHERE so that
// callers can append " AND ...".
const QString kSelecao =
    u"SELECT G.ID_PDA, G.DIR_SINCRONIZACAO, G.GPS_ATIVO, G.POSICAO_LEITURA_GPS,"
    " G.POSICAO_TRANSM_GPS, G.TIPO_MONITORAMENTO, P.MODELO, P.TIPO_SO"
    " FROM PDAS_PDAGPS G LEFT JOIN PDAS_PDA P ON P.COD_EMP = G.COD_EMP AND P.ID_PDA = G.ID_PDA"
    " WHERE G.COD_EMP = ?"_s;

PdaGps linhaGps(const QSqlQuery &q)
{
    PdaGps p;
    p.ID_PDA = q.value(0).toString();
    p.DIR_SINCRONIZACAO = q.value(1).toString();
    p.GPS_ATIVO = q.value(2).toString();
    // A NULL position keeps the struct's default (8 here, 10 below); toInt would turn it into 0,
    // outside the range the save accepts.
    if (!q.value(3).isNull())
        p.POSICAO_LEITURA_GPS = q.value(3).toInt();
    if (!q.value(4).isNull())
        p.POSICAO_TRANSM_GPS = q.value(4).toInt();
    p.TIPO_MONITORAMENTO = q.value(5).toString();
    p.MODELO = q.value(6).toString();
    p.TIPO_SO = q.value(7).toString();
    return p;
}

} // namespace

QList<PdaGps> PesquisaPdasGps(db::Database &db, int company, const QString &texto, bool porModelo,
                              bool semelhanca, bool todos)
{
    QString sql = kSelecao;
    QVariantList params{company};
    if (!todos) {
        const QString coluna = porModelo ? u"P.MODELO"_s : u"G.ID_PDA"_s;
        if (semelhanca) {
            sql += u" AND "_s + coluna + db::likeOperator();
            params << db::likeContains(texto);
        } else {
            sql += u" AND "_s + coluna + u" = ?"_s;
            params << texto;
        }
    }
    sql += u" ORDER BY G.ID_PDA, P.MODELO"_s;
    QSqlQuery q = db.exec(sql, params);
    QList<PdaGps> out;
    while (q.next())
        out.append(linhaGps(q));
    return out;
}

std::optional<PdaGps> ConsultaConfigGps(db::Database &db, int company, const QString &idPda)
{
    QSqlQuery q = db.exec(kSelecao + u" AND G.ID_PDA = ?"_s, {company, idPda.trimmed()});
    if (!q.next())
        return std::nullopt;
    return linhaGps(q);
}

QString RotinaCadastroPdasGps()
{
    return u"Cadastro GPS-PDAs"_s;
}

void GravaPdaGps(db::Database &db, int company, int user, const PdaGps &pda)
{
    app::exigeDireitoRotina(db, company, user, SistemaAdmAfv(), RotinaCadastroPdasGps(),
                            app::Direito::Alterar);
    if (const auto m = ValidaPdaGps(pda))
        throw Error(*m);
    // Keeps the stored minutes within 1 to 8 for reading and 3 to 10 for transmission.
    if (pda.POSICAO_LEITURA_GPS < 1 || pda.POSICAO_LEITURA_GPS > 8 || pda.POSICAO_TRANSM_GPS < 3 ||
        pda.POSICAO_TRANSM_GPS > 10)
        throw Error(u"Posição de leitura ou de transmissão GPS fora da faixa."_s);
    if (pda.DIR_SINCRONIZACAO.size() > 40)
        throw Error(u"DIR_SINCRONIZACAO: o texto tem %1 caracteres; o campo aceita 40."_s.arg(
            pda.DIR_SINCRONIZACAO.size()));
    const QString tipo = pda.TIPO_MONITORAMENTO.trimmed();
    if (tipo != u"V"_s && tipo != u"E"_s)
        throw Error(u"Tipo Monitoramento deve ser ZarErodud ou RovIduroziv."_s);
    db::Transaction tx(db);
    const int n =
        db.exec(
              u"UPDATE PDAS_PDAGPS SET DIR_SINCRONIZACAO = ?, GPS_ATIVO = ?, TEMPO_LEITURA_GPS = ?,"
              " TEMPO_TRANSM_GPS = ?, POSICAO_LEITURA_GPS = ?, POSICAO_TRANSM_GPS = ?,"
              " TIPO_MONITORAMENTO = ? WHERE COD_EMP = ? AND ID_PDA = ?"_s,
              {pda.DIR_SINCRONIZACAO, pda.GPS_ATIVO.trimmed() == u"S"_s ? u"S"_s : u"N"_s,
               MinutosLeituraGps(pda.POSICAO_LEITURA_GPS),
               MinutosTransmissaoGps(pda.POSICAO_TRANSM_GPS), pda.POSICAO_LEITURA_GPS,
               pda.POSICAO_TRANSM_GPS, tipo, company, pda.ID_PDA.trimmed()})
            .numRowsAffected();
    // Thrown before the commit, so an update that did not touch exactly one row is not kept.
    if (n != 1)
        throw Error(u"Não foi encontrada nenhuma configuração adicional para o PDA selecionado."_s);
    tx.commit();
}

VendedorPdaGps VendedorEConfigGps(db::Database &db, int company, const QString &idPda)
{
    VendedorPdaGps r;
    r.COD_VEND = VendedorDoPda(db, company, idPda.trimmed());
    r.gps = ConsultaConfigGps(db, company, idPda);
    return r;
}

} // namespace tarvo::salesforce
