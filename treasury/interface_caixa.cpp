/*
 * Lists settled receipts and payments and posts the chosen ones as cash movements. A listed row
 * carries its origin, which later selects the settlement table to mark, and its INT_CX state,
 * which keeps it from being posted again. Posting checks the user's right, then the date of each
 * chosen row, and only then opens one transaction in which each settlement is locked, marked,
 * posted and linked to its movement. The state shown in a list may be stale, so the mark is read
 * again under the lock.
 */
#include "treasury/interface_caixa.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "treasury/tdm_caixa_e_bancos.h"

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

bool receber(OrigemInterfaceCaixa origem)
{
    return origem == OrigemInterfaceCaixa::Receber;
}

// The settlement row the posting marks.
QString tabelaPagamentos(OrigemInterfaceCaixa origem)
{
    return receber(origem) ? u"CR_RECEBIMENTO_PAGTO"_s : u"CP_RECEBIMENTO_PAGTO"_s;
}

// "1" carried by this interface, "S" by the settlement that wrote its own movement.
bool integrado(const QVariant &intCx)
{
    const QString v = intCx.toString().trimmed();
    return v == u"1" || v == u"S";
}

// Writes the row's movement when its mark took; false when it had been carried meanwhile.
bool integraLancamento(db::Database &db, TdmCaixaeBancos &caixa,
                       const LancamentoInterfaceCaixa &l, const QString &usuario,
                       const QDateTime &agora)
{
    // Only the table name is joined into the SQL, and it comes from the two fixed names above; the
    // key values are bound.
    const QString tabela = tabelaPagamentos(l.origem);
    const QVariantList chave{l.empresa, l.lote, l.seq};
    QSqlQuery linha = db::lockRows(db, u"SELECT INT_CX FROM "_s + tabela +
                                           u" WHERE COD_EMP = ? AND LOTE = ? AND SEQ = ?"_s,
                                   chave);
    // Covers both a settlement that no longer exists and one carried since it was listed; the
    // caller counts the two alike.
    if (!linha.next() || integrado(linha.value(0)))
        return false;
    // Closes the read before the update of the same row; the lock belongs to the transaction, not
    // to this query.
    linha.finish();
    // The condition on INT_CX is repeated in the update, so the movement below depends on exactly
    // one row having changed from not carried to carried.
    if (db.write(u"UPDATE "_s + tabela +
                     u" SET INT_CX = '1' WHERE COD_EMP = ? AND LOTE = ? AND SEQ = ? AND"
                     " COALESCE(INT_CX, '0') NOT IN ('1', 'S')"_s,
                 chave) != 1)
        return false;
    MovimentoCaixa m;
    m.codEmp = l.empresa;
    m.codFil = l.filial;
    m.codPort = l.codPort.toInt();
    m.codCta = l.codCta.trimmed();
    m.data = QDateTime(l.dataMovto, QTime(0, 0));
    m.vrMovim = ArredondaValor(l.valorPago, 2);
    // Debit or credit comes from the account as registered in the settlement's own branch, not
    // from whether it is a receipt or a payment.
    m.debCred = db.scalar(u"SELECT DEB_CRED FROM CX_CONTAS WHERE COD_EMP = ? AND COD_FIL = ? AND"
                          " COD_CTA = ?"_s,
                          {l.empresa, l.filial, m.codCta})
                    .toString()
                    .trimmed();
    m.tipoMovto = u"A"_s;
    m.usuarioCad = usuario;
    m.dtHoraCad = QDateTime(agora.date(), QTime(0, 0));
    m.historico = l.historico;
    // The movement's number exists only after it is included, hence a second update to store it on
    // the settlement.
    const int seq = caixa.IncluiMovimento(m);
    db.write(u"UPDATE "_s + tabela +
                 u" SET SEQ_LANCTO_CXABCO = ? WHERE COD_EMP = ? AND LOTE = ? AND SEQ = ?"_s,
             {seq, l.empresa, l.lote, l.seq});
    return true;
}

// Both flags are needed: carried rows are listed as ticked too, so the tick alone would select
// them again.
bool aIntegrar(const LancamentoInterfaceCaixa &l)
{
    return l.marcado && !l.integrado;
}

} // namespace

QString ValidaPeriodoInterfaceCaixa(const QDate &inicio, const QDate &fim)
{
    if (inicio.isValid() && fim.isValid() && inicio > fim)
        return u"Data inicial maior que a data final!"_s;
    return {};
}

QList<LancamentoInterfaceCaixa> ListaInterfaceCaixa(db::Database &db,
                                                    const FiltroInterfaceCaixa &filtro,
                                                    OrigemInterfaceCaixa origem)
{
    const bool r = receber(origem);
    // The origin picks the view and the liquidation account column. Both joins are LEFT so that a
    // settlement without cash parameters is still listed, with a null holder or an empty account
    // for the user to complete.
    QString sql = u"SELECT V.INT_CX, V.FILIAL, V.TIPO, V.LOTE, V.SEQ, V.VALOR_PAGO, V.DATA_MOVTO,"
                  " V.DESCRICAO, V.USUARIO, L.COD_PORT, PAR."_s +
                  (r ? u"COD_CTA_LIQREC"_s : u"COD_CTA_LIQPAG"_s) + u" FROM "_s +
                  (r ? u"VW_ERP_LANCAMENTOCRXCXBCO"_s : u"VW_ERP_LANCAMENTOCPXCXBCO"_s) +
                  u" V LEFT JOIN CX_PARAMLANCTO L ON L.COD_EMP = V.COD_EMP AND"
                  " L.COD_FIL = V.FILIAL AND TRIM(L.TIPO_DOCTO) = TRIM(V.TIPO) AND"
                  " L.COD_FPG = V.COD_FPG"
                  " LEFT JOIN CX_PARAMETROS PAR ON PAR.COD_EMP = V.COD_EMP AND PAR.COD_FIL = V.FILIAL"
                  " WHERE V.DATA_MOVTO >= ? AND V.DATA_MOVTO <= ? AND V.COD_EMP = ? AND"
                  " V.FILIAL = ?"_s;
    // Without the COALESCE, a null INT_CX would make NOT IN yield null and the row would drop out
    // of the list.
    if (filtro.somenteNaoIntegrados)
        sql += u" AND COALESCE(V.INT_CX, '0') NOT IN ('1', 'S')"_s;
    sql += u" ORDER BY V.LOTE, V.SEQ"_s;
    QSqlQuery q = db.exec(sql, {filtro.inicio, filtro.fim, filtro.empresa, filtro.filial});
    QList<LancamentoInterfaceCaixa> out;
    while (q.next()) {
        LancamentoInterfaceCaixa l;
        l.origem = origem;
        l.empresa = filtro.empresa;
        l.integrado = integrado(q.value(0));
        l.marcado = l.integrado;
        l.filial = q.value(1).toInt();
        l.tipo = q.value(2).toString().trimmed();
        l.lote = q.value(3).toInt();
        l.seq = q.value(4).toInt();
        l.valorPago = ArredondaValor(q.value(5).toDouble(), 2);
        l.dataMovto = db::toDate(q.value(6));
        l.formaPagto = q.value(7).toString().trimmed();
        l.usuario = q.value(8).toString().trimmed();
        l.codPort = q.value(9).isNull() ? QVariant() : QVariant(q.value(9).toInt());
        l.codCta = q.value(10).toString().trimmed();
        out << l;
    }
    return out;
}

TotaisInterfaceCaixa SomaTotais(const QList<LancamentoInterfaceCaixa> &lancamentos)
{
    // Adds whole cents so that the sums stay exact: 0.10 and 0.20 become 10 + 20 = 30, shown as
    // 0.30.
    qint64 geral = 0;
    qint64 selecionado = 0;
    for (const LancamentoInterfaceCaixa &l : lancamentos) {
        geral += EmCentavos(l.valorPago);
        if (aIntegrar(l))
            selecionado += EmCentavos(l.valorPago);
    }
    return {double(geral) / 100, double(selecionado) / 100};
}

QString RecusaDesmarcarInterfaceCaixa(const LancamentoInterfaceCaixa &lancamento)
{
    return lancamento.integrado ? u"Este item já foi integrado e não pode ser removido!"_s
                                : QString();
}

QString ValidaDataMovimentoInterfaceCaixa(TdmCaixaeBancos &caixa,
                                          const LancamentoInterfaceCaixa &l)
{
    const QDate fechamento = caixa.UltimoFechamento(l.empresa, l.filial, l.codPort.toInt());
    // Without a closing any date passes, even an invalid one. With a closing on 31/01, a movement
    // on 31/01 is refused and one on 01/02 passes; a missing movement date is refused as well.
    if (!fechamento.isValid() || (l.dataMovto.isValid() && l.dataMovto > fechamento))
        return {};
    return u"A data do movimento não pode ser inferior ou igual à data do último fechamento ("_s +
           fechamento.toString(u"dd/MM/yyyy") + u")"_s;
}

bool PortadorContaExistem(db::Database &db, int empresa, int codPort, const QString &codCta)
{
    // The join on the branch is what makes the pair valid: a holder in branch 1 and an account
    // found only in branch 2 do not match.
    return !db.scalar(u"SELECT 1 FROM CX_PORTADOR P JOIN CX_CONTAS C ON C.COD_EMP = P.COD_EMP"
                      " AND C.COD_FIL = P.COD_FIL WHERE P.COD_EMP = ? AND P.COD_PORT = ? AND"
                      " C.COD_CTA = ?"_s,
                      {empresa, codPort, codCta.trimmed()})
                .isNull();
}

QString HistoricoPadraoConta(db::Database &db, int empresa, const QString &codCta)
{
    // The account may exist in several branches; MIN reduces their histories to one value, and no
    // match gives an empty text.
    return db.scalar(u"SELECT MIN(HISTORICO_PADRAO) FROM CX_CONTAS WHERE COD_EMP = ? AND"
                     " COD_CTA = ?"_s,
                     {empresa, codCta.trimmed()})
        .toString()
        .trimmed();
}

ResultadoIntegracaoCaixa IntegraLancamentosCaixa(db::Database &db,
                                                 const QList<LancamentoInterfaceCaixa> &receber,
                                                 const QList<LancamentoInterfaceCaixa> &pagar)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const int empresa = db::currentCompany();
    app::exigeDireito(db, empresa, usuario.userCode, app::sistemaPrincipal(), kMenuInterfaceCaixa,
                      kItemInterfaceCaixa, app::Direito::Incluir);
    TdmCaixaeBancos caixa(db);
    ResultadoIntegracaoCaixa r;
    // Points into the two lists passed in, which outlive the call. Inside this function the name
    // receber means the receivables list and hides the helper of that name.
    QList<const LancamentoInterfaceCaixa *> linhas;
    for (const auto *lista : {&receber, &pagar})
        for (const LancamentoInterfaceCaixa &l : *lista)
            if (aIntegrar(l))
                linhas << &l;
    // The dates of all chosen rows are tested before the transaction opens, so a refusal returns
    // with both counts at 0 and nothing written.
    for (const LancamentoInterfaceCaixa *l : linhas) {
        r.recusa = ValidaDataMovimentoInterfaceCaixa(caixa, *l);
        if (!r.recusa.isEmpty())
            return r;
    }
    db::Transaction tx(db);
    // Read once from the server, so all movements of a run carry the same registration date
    // whatever the workstation's clock says.
    const QDateTime agora = db::DataServidor(db);
    for (const LancamentoInterfaceCaixa *l : linhas) {
        if (integraLancamento(db, caixa, *l, usuario.nickname, agora))
            ++r.integrados;
        else
            ++r.jaIntegrados;
    }
    // One commit for the whole run: an exception on any row leaves before it, so the marks and
    // movements of earlier rows are not committed either. A row already carried is no error and
    // only raises its count.
    tx.commit();
    return r;
}

} // namespace tarvo::treasury
