#include "logistics/evento_romaneio.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"
#include "receivables/settlement_work_rows.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::logistics {

namespace {

using namespace Qt::StringLiterals;

bool liquidacaoTotal(const RecebimentoParcela &r)
{
    return r.tipoLiq.trimmed() == u"LIQ.TOT"_s;
}

} // namespace

void EscolheTipoLiquidacao(db::Database &db, RecebimentoParcela &r, const QString &tipoLiq,
                           double valorDocto, double recebido)
{
    r.tipoLiq = tipoLiq;
    if (!liquidacaoTotal(r) && r.dtVenctoTransp.isNull()) {
        const QDate vencimento =
            receivables::ObtemVencimentoParcela(db, r.codEmp, r.titulo, r.tipo, r.parcela,
                                                r.serie, r.codFil);
        if (vencimento.isValid())
            r.dtVenctoTransp = vencimento;
    }
    CalculaSaldoTipoLiquidacao(r, valorDocto, recebido);
}

void Calc_Vlr_Pago_Roma_Lote(QList<RecebimentoParcela> &recebimentos,
                             const QList<PagamentoRecebimento> &pagamentos)
{
    if (recebimentos.isEmpty())
        return;
    double documentos = 0;
    double pagos = 0;
    QDate ultimoPagamento;
    for (const RecebimentoParcela &r : recebimentos)
        documentos += r.valorDocto;
    for (const PagamentoRecebimento &p : pagamentos) {
        pagos += p.valorPago;
        if (p.dataPagto.isValid() && (!ultimoPagamento.isValid() || p.dataPagto > ultimoPagamento))
            ultimoPagamento = p.dataPagto;
    }
    documentos = ArredondaValor(documentos, 4);
    pagos = ArredondaValor(pagos, 4);
    // The difference in cents over the rows, the remainder on the last; no money yet spreads
    // nothing (the rows stay at their document values).
    const double diferenca = pagos == 0 ? 0.0 : ArredondaValor(pagos - documentos, 2);
    const int n = int(recebimentos.size());
    const double parte = ArredondaValor(diferenca / n, 2);
    double distribuido = 0;
    for (int i = 0; i < n; ++i) {
        RecebimentoParcela &r = recebimentos[i];
        const double d = i == n - 1 ? ArredondaValor(diferenca - distribuido, 2) : parte;
        distribuido += d;
        r.juros = 0;
        r.desconto = 0;
        if (liquidacaoTotal(r)) {
            if (d > 0)
                r.juros = d;
            else
                r.desconto = -d;
        }
        r.dataPagto = ultimoPagamento;
        AplicaRegraRecebimento(r);
    }
}

int ObtemPedidoNotaFiscal(db::Database &db, int company, int nf, int filialNf,
                          const QString &serie)
{
    return db
        .scalar(u"SELECT MIN(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = ? AND NF = ? AND SERIE = ?"
                " AND COD_FIL_NF = ?"_s,
                {company, nf, serie.trimmed(), filialNf})
        .toInt();
}

QString ObtemTipoVendaDocumento(db::Database &db, int company, int numero, int branch,
                                const QString &tipo)
{
    if (tipo.trimmed() == u"PD"_s)
        // The order by its number: never analysed, PostgreSQL may walk the company's orders
        // through a shallower index led by the company.
        return db.scalar(u"SELECT T.APELIDO FROM PV_PEDIDO P JOIN VD_TIPOMOVTO T ON"
                         " T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO WHERE "_s +
                             db::columnLeadingNoIndex(db, u"P.COD_EMP"_s) +
                             u" = ? AND P.COD_PED = ? AND P.COD_DIV = ?"_s,
                         {company, numero, branch})
            .toString()
            .trimmed();
    if (tipo.trimmed() == u"NF"_s) {
        // The invoice's first order, chosen here: ordered by the order's number, SQLite would
        // walk the company's orders by their key to stop at the first of the invoice.
        QSqlQuery q = db.exec(u"SELECT P.COD_PED, T.APELIDO FROM PV_PEDIDO P JOIN VD_TIPOMOVTO T"
                              " ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"
                              " WHERE P.COD_EMP = ? AND P.NF = ? AND P.COD_FIL_NF = ?"_s,
                              {company, numero, branch});
        int primeiro = 0;
        QString apelido;
        while (q.next())
            if (primeiro == 0 || q.value(0).toInt() < primeiro) {
                primeiro = q.value(0).toInt();
                apelido = q.value(1).toString().trimmed();
            }
        return apelido;
    }
    return QString();
}

ValidacaoDocumento ValidaDocumentoRomaneio(db::Database &db, int company, DocumentoRomaneio d)
{
    ValidacaoDocumento v;
    const QVariant tipoItem =
        db.scalar(u"SELECT TIPO FROM LG_ROMANEIO_ITENS WHERE COD_PED = ? AND TIPO_DOCTO = ? AND"
                  " ROMID = ? AND COD_EMP = ? AND COD_FIL = ? AND SERIE = ?"_s,
                  {d.numero, d.tipo, d.romId, company, d.filial, d.serie.trimmed()});
    NotaFiscalPedido nota;
    if (ObtemNotaFiscalPedido(db, company, d.numero, d.tipo, nota)) {
        DocumentoRomaneio nf = d;
        nf.tipo = u"NF"_s;
        nf.numero = nota.nf;
        nf.serie = nota.serie;
        nf.filial = nota.filial;
        v = ValidaDocumentoRomaneio(db, company, nf);
        v.avisoNotaFiscal = u"Pedido vinculado à Nf: "_s + QString::number(nota.nf);
        return v;
    }
    QString sql = u"SELECT TIPO, RAZAO_SOCIAL, NOME_FANTASIA, VR_PAR, OBS, DATA FROM"
                  " vw_erp_Romaneio WHERE COD_PED = ? AND TIPO_DOCTO = ? AND ROMID = ? AND"
                  " COD_EMP = ? AND COD_FIL = ? AND SERIE = ?"_s;
    QVariantList params{d.numero, d.tipo, d.romId, company, d.filial, d.serie.trimmed()};
    if (d.paginaRecebimento && tipoItem.toString().trimmed() != u"3"_s) {
        sql += u" AND PARCELA = ?"_s;
        params << d.parcela;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY PARCELA"_s, params);
    if (!q.next()) {
        v.mensagem = u"Este pedido não está relacionado com este Romaneio ou\rparcela informada "
                     "não existe."_s;
        return v;
    }
    v.kind = q.value(0).toString().trimmed();
    v.razaoSocial = q.value(1).toString().trimmed();
    v.nomeFantasia = q.value(2).toString().trimmed();
    v.valor = q.value(3).toDouble();
    v.obs = q.value(4).toString().trimmed();
    v.emissao = db::toDate(q.value(5));
    q.finish();
    const QVariant pago = db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = ? AND"
                                    " TIPO = ? AND COD_EMP = ? AND COD_DIV = ? AND PARCELA = ?"
                                    " AND SERIE = ?"_s,
                                    {d.numero, d.tipo, company, d.filial, d.parcela, d.serie});
    if (!pago.isNull()) {
        v.mensagem = u"Titulo/Parcela liquidado(a) no contas a receber.\rImpossível vincular "
                     "recebimento, verifique o financeiro do cliente!"_s;
        return v;
    }
    v.ok = true;
    v.documento = d;
    return v;
}

bool GravaRecebimentoDocumentoRomaneio(db::Database &db, const DocumentoRomaneio &documento,
                                       const QVariant &ocorrencia, const QString &complemento,
                                       const RecebimentoParcela &recebimento,
                                       const QList<PagamentoRecebimento> &pagamentos,
                                       double valorDocto, int ultimaParcela)
{
    db::Transaction tx(db);
    db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = ?, COMPLEMENTO = ? WHERE ROMID = ? AND"
            " COD_EMP = ? AND COD_FIL = ? AND COD_PED = ? AND TIPO_DOCTO = ? AND SERIE = ?"_s,
            {ocorrencia, complemento.trimmed().toUpper().left(50), documento.romId,
             recebimento.codEmp, documento.filial, documento.numero, documento.tipo,
             documento.serie});
    const bool gravado =
        GravaEventoRomaneio(db, recebimento, pagamentos, valorDocto, ultimaParcela);
    tx.commit();
    return gravado;
}

bool GravaEventoRomaneio(db::Database &db, RecebimentoParcela recebimento,
                         const QList<PagamentoRecebimento> &pagamentos, double valorDocto,
                         int ultimaParcela)
{
    db::Transaction tx(db);
    const int linhasLote =
        recebimento.lote > 0
            ? db.scalar(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
                        " LOTE = ?"_s,
                        {recebimento.codEmp, recebimento.lote})
                  .toInt()
            : 0;
    if (linhasLote > 1)
        return false;
    if (!pagamentos.isEmpty()) {
        recebimento.valorDocto = valorDocto;
        if (liquidacaoTotal(recebimento)) {
            recebimento.parcTransp = QVariant();
            recebimento.vrSaldo = QVariant();
            recebimento.dtVenctoTransp = QVariant();
        } else {
            recebimento.parcTransp = ultimaParcela + 1;
        }
        AplicaRegraRecebimento(recebimento);
        QList<RecebimentoParcela> lote{recebimento};
        Calc_Vlr_Pago_Roma_Lote(lote, pagamentos);
        receivables::GravaBaixaLoteRomaneio(db, lote, pagamentos, recebimento.romId);
    } else if (recebimento.lote > 0) {
        db.exec(u"DELETE FROM LG_RECEBIMENTO_PAGTO WHERE COD_EMP = ? AND LOTE = ?"_s,
                {recebimento.codEmp, recebimento.lote});
        db.exec(u"DELETE FROM LG_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND LOTE = ?"_s,
                {recebimento.codEmp, recebimento.lote});
    }
    tx.commit();
    return true;
}

bool ConfereDocumentoRomaneio(db::Database &db, int company, const DocumentoRomaneio &d)
{
    const QVariant tipoItem =
        db.scalar(u"SELECT TIPO FROM LG_ROMANEIO_ITENS WHERE COD_PED = ? AND TIPO_DOCTO = ? AND"
                  " ROMID = ? AND COD_EMP = ? AND COD_FIL = ?"_s,
                  {d.numero, d.tipo, d.romId, company, d.filial});
    QString sql = u"SELECT COUNT(*) FROM vw_erp_Romaneio WHERE COD_PED = ? AND TIPO_DOCTO = ?"
                  " AND ROMID = ? AND COD_EMP = ? AND COD_FIL = ?"_s;
    QVariantList params{d.numero, d.tipo, d.romId, company, d.filial};
    if (d.paginaRecebimento && tipoItem.toString().trimmed() != u"3"_s) {
        sql += u" AND PARCELA = ?"_s;
        params << d.parcela;
    }
    return db.scalar(sql, params).toInt() > 0;
}

} // namespace tarvo::logistics
