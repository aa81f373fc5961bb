#include "logistics/recebimento_lote_romaneio.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "receivables/romaneio_cobranca.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

void emCentavos(RecebimentoParcela &r)
{
    r.valorPago = ArredondaValor(r.valorPago, 2);
    r.juros = ArredondaValor(r.juros, 2);
    r.desconto = ArredondaValor(r.desconto, 2);
    r.valorDocto = ArredondaValor(r.valorDocto, 2);
    if (!r.vrSaldo.isNull())
        r.vrSaldo = ArredondaValor(r.vrSaldo.toDouble(), 2);
}

void gravaOcorrenciaDocumento(db::Database &db, int company, int romId,
                              const RecebimentoParcela &r, const QVariant &codOrm,
                              const QString &complemento)
{
    const QString texto = complemento.trimmed().toUpper().left(50);
    const int n = db.write(
        u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = ?, COMPLEMENTO = ? WHERE COD_EMP = ?"
        " AND ROMID = ? AND COD_FIL = ? AND COD_PED = ? AND TIPO_DOCTO = ? AND SERIE = ?"_s,
        {codOrm, texto.isEmpty() ? QVariant() : QVariant(texto), company, romId, r.codFil,
         r.titulo, r.tipo.trimmed(), r.serie.trimmed()});
    if (n == 0)
        throw Error(u"O documento %1 não está no romaneio %2."_s.arg(r.titulo).arg(romId));
}

} // namespace

QString ConfereRecebimentoLote(db::Database &db, int company,
                               const QList<RecebimentoParcela> &recebimentos,
                               const QList<PagamentoRecebimento> &pagamentos,
                               const QVariant &codOrm)
{
    const QDate minimo(2000, 1, 1);
    for (const RecebimentoParcela &r : recebimentos)
        if (!r.dataPagto.isValid() || r.dataPagto < minimo)
            return u"Não há data de pagamento para o título "_s + QString::number(r.titulo);
    if (pagamentos.isEmpty())
        return u"Não há forma de pagamento para este Título"_s;
    if (codOrm.isNull())
        return u"Informe a Ocorrência"_s;
    if (const QString m = receivables::ValidaTiposLiquidacao(recebimentos); !m.isEmpty())
        return m;
    if (const QString m = receivables::ConferePagamentosLote(pagamentos); !m.isEmpty())
        return m;
    const QString devolucao =
        db.scalar(u"SELECT FLAGPEDVENDA FROM LG_OCORRENCIAROMANEIO WHERE COD_EMP = ?"
                  " AND COD_ORM = ?"_s,
                  {company, codOrm})
            .toString()
            .trimmed();
    if (devolucao == u"S"_s)
        return u"Não é permitido a ocorrência ser Devolução"_s;
    return {};
}

int GravaRecebimentoLoteRomaneio(db::Database &db, int company, int romId,
                                 QList<RecebimentoParcela> &recebimentos,
                                 QList<PagamentoRecebimento> pagamentos, const QVariant &codOrm,
                                 const QString &complemento, const QString &usuario)
{
    if (recebimentos.isEmpty())
        return 0;
    for (RecebimentoParcela &r : recebimentos) {
        r.codEmp = company;
        r.romId = romId;
        emCentavos(r);
    }
    for (PagamentoRecebimento &p : pagamentos) {
        p.valorPago = ArredondaValor(p.valorPago, 2);
        if (!usuario.trimmed().isEmpty())
            p.usuario = usuario.trimmed();
    }
    db::Transaction tx(db);
    QSqlQuery cab = db::lockRows(db,
                                 u"SELECT SITUACAO FROM LG_ROMANEIO WHERE "_s +
                                     db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                                     u" = ? AND ROMID = ?"_s,
                                 {company, romId});
    if (!cab.next())
        throw Error(u"Romaneio não encontrado."_s);
    if (cab.value(0).toString().trimmed() == u"3"_s)
        throw Error(u"Romaneio baixado pelo processo automático"_s);
    cab.finish();
    // A batch saved again is written whole: rows and payments it no longer holds go too.
    const int loteAnterior = recebimentos.first().lote;
    if (loteAnterior > 0) {
        db.exec(u"DELETE FROM LG_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND ROMID = ?"
                " AND LOTE = ?"_s,
                {company, romId, loteAnterior});
        db.exec(u"DELETE FROM LG_RECEBIMENTO_PAGTO WHERE COD_EMP = ? AND LOTE = ?"_s,
                {company, loteAnterior});
    }
    const int lote = receivables::GravaBaixaLoteRomaneio(db, recebimentos, pagamentos, romId);
    for (const RecebimentoParcela &r : recebimentos)
        gravaOcorrenciaDocumento(db, company, romId, r, codOrm, complemento);
    tx.commit();
    return lote;
}

} // namespace tarvo::logistics
