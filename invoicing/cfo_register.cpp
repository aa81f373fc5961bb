#include "invoicing/cfo_register.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QVariant textoCFO(const QString &t, int tamanho, const QString &campo)
{
    const QString v = t.trimmed().toUpper();
    if (v.size() > tamanho)
        throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(campo).arg(tamanho));
    return v.isEmpty() ? QVariant() : QVariant(v);
}

QVariantList valoresCFO(const RegistroCFO &r)
{
    return {textoCFO(r.descricao, 40, u"Descrição"_s),
            textoCFO(r.codFiscal, 5, u"Cód.Fiscal"_s),
            textoCFO(r.est, 1, u"Entrada/Saída"_s),
            textoCFO(r.contas, 1, u"Gera Contas Financ."_s),
            textoCFO(r.estorno, 1, u"Estorno"_s),
            textoCFO(r.foraEstado, 1, u"Fora do Estado"_s),
            textoCFO(r.devolucaoPedVda, 1, u"Devolução de Pedido de Venda"_s),
            textoCFO(r.transferencia, 1, u"Transferência"_s),
            textoCFO(r.codFiscalCpTransf, 5, u"CFOP Contra-Partida Transf.Filiais"_s)};
}

} // namespace

std::optional<RecusaCFO> ValidaCFO(const RegistroCFO &r)
{
    if (r.descricao.trimmed().isEmpty())
        return RecusaCFO{u"DESCRICAO"_s, u"Informe a descrição!"_s};
    if (r.codFiscal.trimmed().isEmpty())
        return RecusaCFO{u"COD_FISCAL"_s, u"Informe o código fiscal"_s};
    return std::nullopt;
}

std::vector<RegistroCFO> ListaCFO(db::Database &db, int empresa)
{
    std::vector<RegistroCFO> l;
    QSqlQuery q = db.exec(u"SELECT COD_CFO, DESCRICAO, COD_FISCAL, EST, CONTAS, ESTORNO,"
                          " FORA_ESTADO, DEVOLUCAO_PEDVDA, TRANSFERENCIA, COD_FISCAL_CP_TRANSF"
                          " FROM TCFO WHERE COD_EMP = ?"_s,
                          {empresa});
    while (q.next()) {
        RegistroCFO r;
        r.empresa = empresa;
        r.codigo = q.value(0).toInt();
        r.descricao = q.value(1).toString().trimmed();
        r.codFiscal = q.value(2).toString().trimmed();
        r.est = q.value(3).toString().trimmed();
        r.contas = q.value(4).toString().trimmed();
        r.estorno = q.value(5).toString().trimmed();
        r.foraEstado = q.value(6).toString().trimmed();
        r.devolucaoPedVda = q.value(7).toString().trimmed();
        r.transferencia = q.value(8).toString().trimmed();
        r.codFiscalCpTransf = q.value(9).toString().trimmed();
        l.push_back(r);
    }
    return l;
}

int SalvaCFO(db::Database &db, const RegistroCFO &r)
{
    if (auto recusa = ValidaCFO(r))
        throw Error(recusa->mensagem);
    const QVariantList valores = valoresCFO(r);
    db::Transaction tx(db);
    int codigo = r.codigo;
    if (codigo <= 0) {
        // Numbered over the whole table, whatever company holds the highest code.
        codigo = app::ProximoCodigo(db, u"COD_CFO"_s, u"TCFO"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, DESCRICAO, COD_FISCAL, EST, CONTAS,"
                " ESTORNO, FORA_ESTADO, DEVOLUCAO_PEDVDA, TRANSFERENCIA, COD_FISCAL_CP_TRANSF)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                QVariantList{r.empresa, codigo} + valores);
    } else {
        QSqlQuery q = db.exec(u"UPDATE TCFO SET DESCRICAO = ?, COD_FISCAL = ?, EST = ?,"
                              " CONTAS = ?, ESTORNO = ?, FORA_ESTADO = ?, DEVOLUCAO_PEDVDA = ?,"
                              " TRANSFERENCIA = ?, COD_FISCAL_CP_TRANSF = ? WHERE COD_EMP = ? AND"
                              " COD_CFO = ?"_s,
                              valores + QVariantList{r.empresa, codigo});
        if (q.numRowsAffected() == 0)
            throw Error(u"CFO %1 não encontrado."_s.arg(codigo));
    }
    tx.commit();
    return codigo;
}

void ExcluiCFO(db::Database &db, int empresa, int codigo)
{
    db::Transaction tx(db);
    db.exec(u"DELETE FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?"_s, {empresa, codigo});
    tx.commit();
}

} // namespace tarvo::invoicing
