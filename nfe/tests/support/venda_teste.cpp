#include "nfe/tests/support/venda_teste.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"
#include "nfe/tests/support/test_pki.h"
#include "receivables/tdm_crp.h"
#include "sales/finalizacao_pedido.h"
#include "sales/tdm_venda.h"

#include <QFile>

namespace tarvo::nfe::testing {

bool FinalizaPedidoComoCentral(db::Database &db, int empresa, int pedido, QString &texto)
{
    sales::Tdm_venda dm(db);
    receivables::Tdm_crp crp(db);
    db::Dataset cabecalho(&db, db::Dataset::Kind::Client);
    db::Dataset itens(&db, db::Dataset::Kind::Client);
    db::Dataset clientes(&db, db::Dataset::Kind::Client);
    db::Dataset condicao(&db, db::Dataset::Kind::Client);
    db::Dataset condicaoItens(&db, db::Dataset::Kind::Client);
    // As the centre does: the order by its number, the company an expression on PostgreSQL.
    const QString porNumero = QStringLiteral(" WHERE ") +
                              db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                              QStringLiteral(" = ? AND COD_PED = ?");
    cabecalho.setSql(QStringLiteral("SELECT * FROM PV_PEDIDO") + porNumero);
    cabecalho.setParams({empresa, pedido});
    cabecalho.Open();
    itens.setSql(QStringLiteral("SELECT * FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                                " ORDER BY ITEM"));
    itens.setParams({empresa, pedido});
    itens.Open();
    sales::DadosFinalizacaoPedido dados{cabecalho, itens,    nullptr,
                                        clientes,  condicao, condicaoItens};
    db::Transaction tx(db);
    // The centre's whole finalisation; the signed-in user is the application context's.
    if (!sales::FinalizaPedidoVenda(dm, crp, dados, {}, 1, texto))
        return false;
    db.exec(QStringLiteral("UPDATE PV_PEDIDO SET SITUACAO = 'F'") + porNumero +
                QStringLiteral(" AND COALESCE(SITUACAO, '') <> 'C'"),
            {empresa, pedido});
    tx.commit();
    return true;
}

AssinadorTeste::AssinadorTeste()
    : pfx(dir.filePath(QStringLiteral("a1.pfx"))), senha([] { return testPki().password; })
{
    QFile f(pfx);
    if (f.open(QIODevice::WriteOnly))
        f.write(testPki().clientPkcs12);
}

ConfiguracaoNFeUtil AssinadorTeste::configuracao() const
{
    ConfiguracaoNFeUtil cfg;
    cfg.pastaEsquemas = PastaEsquemasPadrao();
    const QString s = senha();
    cfg.senhaCertificado = [s](const QString &) { return s; };
    return cfg;
}

} // namespace tarvo::nfe::testing
