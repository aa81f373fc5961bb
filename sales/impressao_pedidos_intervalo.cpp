/*
 * Checks the numbers typed for a batch print, turns a number range into a list of orders and
 * prints such a list. The validator returns a message text, and an empty one means the input is
 * accepted; it touches no database. The range query yields order numbers in ascending order, and
 * the print routine takes any list in the order given, so it neither sorts nor repeats the
 * validation.
 */
#include "sales/impressao_pedidos_intervalo.h"

#include "framework/app/impressora_texto.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "sales/impressao_pedido.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QString ValidaIntervaloPedidos(TipoImpressaoPedidos tipo, const QString &inicio,
                               const QString &fim, const QString &romaneio)
{
    // Text that is not a whole number converts to 0, just like an empty field, so letters end up
    // refused by the same tests.
    switch (tipo) {
    case TipoImpressaoPedidos::Intervalo: {
        const qint64 de = inicio.trimmed().toLongLong();
        const qint64 ate = fim.trimmed().toLongLong();
        // Order decides the message: 10 to an empty field compares 0 with 10 and reports the
        // interval, while two empty fields pass this test as 0 and 0 and fail the next one.
        if (ate < de)
            return u"Intervalo Inválido!"_s;
        if (de <= 0 || ate <= 0)
            return u"Valor inválido para Nº de Pedido Inicial ou Final!"_s;
        return QString();
    }
    case TipoImpressaoPedidos::Romaneio:
        return romaneio.trimmed().toLongLong() > 0 ? QString()
                                                   : u"Nº de Romaneio de Carga inválido"_s;
    case TipoImpressaoPedidos::TodosDaTela:
        break;
    }
    return QString();
}

QList<int> PedidosDoIntervalo(db::Database &db, int company, int inicio, int fim)
{
    // Read on each call, so a changed parameter applies to the next range without a restart.
    const bool finalizados = ParametrosVenda::le(db).IMP_APENAS_PEDIDO_FINALIZ == u"S"_s;
    QSqlQuery q = db.exec(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED >= ? AND"
                          " COD_PED <= ?"_s +
                              (finalizados ? u" AND SITUACAO = 'F'"_s : QString()) +
                              u" ORDER BY COD_PED"_s,
                          {company, inicio, fim});
    QList<int> pedidos;
    while (q.next())
        pedidos << q.value(0).toInt();
    return pedidos;
}

int ImprimePedidosVenda(db::Database &db, int company, int user, const QList<int> &pedidos,
                        const std::function<void(int pedido, const QString &codigo)> &grafico)
{
    int impressos = 0;
    // A company with no layout hears it once for the whole run, not once per order.
    if (const std::optional<QString> falta = FaltaModeloImpressaoPedido(db)) {
        MensagemSistema(*falta, u"I"_s);
        return impressos;
    }
    // One data module and one printer for the whole run.
    Tdm_venda dm(db);
    const QString impressora = app::CaminhoImpressoraTexto(db, company, user);
    for (int pedido : pedidos) {
        const std::optional<ContextoImpressaoPedido> c =
            ContextoImpressaoDoPedido(dm, company, pedido, impressora);
        if (!c)
            continue;
        // The callback receives only a layout code, so the lambda adds the order number. Calling
        // an empty std::function would throw, hence the test.
        ImprimePedidoVenda(*c, [&](const QString &codigo) {
            if (grafico)
                grafico(pedido, codigo);
        });
        ++impressos;
    }
    return impressos;
}

} // namespace tarvo::sales
