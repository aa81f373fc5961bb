#include "receivables/baixa_lote_romaneio.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "receivables/contadores_receber.h"
#include "framework/db/transaction.h"
#include "receivables/passo_baixa.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QVariant orNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant orNull(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s);
}

// Where a trip's receipt batch goes: a delivery load's or a collection route's tables.
struct TabelasViagem {
    int (*lote)(db::Database &db, int company, int lote); // the receipt batch number
    QString parcelas;
    QString pagamentos;
    bool titularCheque; // NOME_CHEQ and CNPJCPF_CHEQ are written
};

int loteCarga(db::Database &db, int company, int lote)
{
    return SP_ERP_CONSLOTE_LG(db, company, lote).PLOTE_LG;
}

int loteCobranca(db::Database &db, int company, int lote)
{
    return SP_ERP_CONSLOTE_COB(db, company, lote).PLOTE_COB;
}

const TabelasViagem kCarga{loteCarga, u"LG_RECEBIMENTO_PARCELAS"_s, u"LG_RECEBIMENTO_PAGTO"_s,
                           true};
const TabelasViagem kCobranca{loteCobranca, u"CR_ROMANEIO_PARCELAS"_s, u"CR_ROMANEIO_PAGTO"_s,
                              false};

void gravaParcelas(db::Database &db, const TabelasViagem &t, QList<RecebimentoParcela> &rows,
                   int lote, int romId)
{
    for (RecebimentoParcela &r : rows) {
        // A receipt saved again replaces the rows of its earlier save.
        const QVariantList chave{r.codEmp, r.codFil, r.titulo, r.tipo, r.serie, r.parcela, romId};
        const QString onde = u" WHERE COD_EMP = ? AND COD_FIL = ? AND TITULO = ? AND TIPO = ? AND"
                             " SERIE = ? AND PARCELA = ? AND ROMID = ?"_s;
        const QVariant anterior = db.scalar(u"SELECT LOTE FROM "_s + t.parcelas + onde, chave);
        if (!anterior.isNull()) {
            db.exec(u"DELETE FROM "_s + t.parcelas + onde, chave);
            db.exec(u"DELETE FROM "_s + t.pagamentos + u" WHERE COD_EMP = ? AND LOTE = ?"_s,
                    {r.codEmp, anterior});
        }
        r.lote = lote;
        const bool semSaldo = r.vrSaldo.isNull() || EmCentavos(r.vrSaldo.toDouble()) == 0;
        db.exec(u"INSERT INTO "_s + t.parcelas +
                    u" (COD_EMP, COD_FIL, TITULO, TIPO, LOTE, JUROS, DESCONTO, VALOR_PAGO,"
                    " DATA_PAGTO, ROMID, PARCELA, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP,"
                    " PARC_TRANSP, SERIE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {r.codEmp, r.codFil, r.titulo, r.tipo, lote, r.juros, r.desconto, r.valorPago,
                 orNull(r.dataPagto), romId, r.parcela, orNull(r.tipoLiq),
                 semSaldo ? QVariant() : r.vrSaldo,
                 r.dtVenctoTransp.isNull() ? QVariant() : QVariant(db::toDate(r.dtVenctoTransp)),
                 r.tipoLiq == u"LIQ.TOT"_s ? QVariant() : r.parcTransp, r.serie});
    }
}

void gravaPagamentos(db::Database &db, const TabelasViagem &t,
                     const QList<PagamentoRecebimento> &pagamentos, int company, int lote)
{
    db.exec(u"DELETE FROM "_s + t.pagamentos + u" WHERE COD_EMP = ? AND LOTE = ?"_s,
            {company, lote});
    const QString titular = t.titularCheque ? u", NOME_CHEQ, CNPJCPF_CHEQ"_s : QString();
    const QString marcas = t.titularCheque ? u", ?, ?"_s : QString();
    int seq = 0;
    for (const PagamentoRecebimento &p : pagamentos) {
        QVariantList valores{company, lote, ++seq, p.codFpg, p.valorPago, orNull(p.dataPagto),
                             orNull(p.dataMovto), p.usuario.left(30), orNull(p.cmc7), p.codBan,
                             orNull(p.agencia), orNull(p.contaCorrente), orNull(p.numCheq)};
        if (t.titularCheque)
            valores << orNull(p.nomeCheq) << orNull(p.cnpjCpfCheq);
        db.exec(u"INSERT INTO "_s + t.pagamentos +
                    u" (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO, DATA_MOVTO, USUARIO,"
                    " CMC7, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ"_s +
                    titular + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"_s + marcas +
                    u")"_s,
                valores);
    }
}

int gravaLoteViagem(db::Database &db, const TabelasViagem &t,
                    QList<RecebimentoParcela> &recebimentos,
                    const QList<PagamentoRecebimento> &pagamentos, int romId)
{
    if (recebimentos.isEmpty())
        return 0;
    db::Transaction tx(db);
    const int company = recebimentos.first().codEmp;
    const int lote =
        passoBaixa(u"Erro ao obter o id do LOTE_COB no parametro. Mensagem Original : "_s,
                   [&] { return t.lote(db, company, recebimentos.first().lote); });
    passoBaixa(u"Erro ao Gravar na Tabela "_s + t.parcelas + u". Mensagem Original : "_s,
               [&] { gravaParcelas(db, t, recebimentos, lote, romId); });
    passoBaixa(u"Erro ao Gravar na Tabela "_s + t.pagamentos + u". Mensagem Original : "_s,
               [&] { gravaPagamentos(db, t, pagamentos, company, lote); });
    passoBaixa(u"Erro ao Gravar a Baixa por lote. Mensagem Original : "_s, [&] { tx.commit(); });
    return lote;
}

} // namespace

int GravaBaixaLoteRomaneio(db::Database &db, QList<RecebimentoParcela> &recebimentos,
                           const QList<PagamentoRecebimento> &pagamentos, int romId)
{
    return gravaLoteViagem(db, kCarga, recebimentos, pagamentos, romId);
}

int GravaBaixaLoteRomaneioCobranca(db::Database &db, QList<RecebimentoParcela> &recebimentos,
                                   const QList<PagamentoRecebimento> &pagamentos, int romId)
{
    return gravaLoteViagem(db, kCobranca, recebimentos, pagamentos, romId);
}

} // namespace tarvo::receivables
