#include "sales/vinculo_devolucoes_pedido.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "sales/devolucoes_vinculadas.h"

namespace tarvo::sales {

using db::DatasetState;

bool AlertaDevolucao(db::Dataset &query, int company, int branch, int customer, int order)
{
    ConsultaDevolucoesVinculaveis(query, company, branch, customer, order);
    return !query.IsEmpty();
}

std::optional<QChar> TeclaVinculaDevolucao(QChar key)
{
    if (key == QChar(u'\b'))
        return key;
    const QChar upper = key.toUpper();
    if (upper == QChar(u'S') || upper == QChar(u'N'))
        return upper;
    return std::nullopt;
}

double TotalDevolucoesMarcadas(db::Dataset &table)
{
    if (!table.Active() || table.IsEmpty())
        return 0.0;
    const auto mark = table.GetBookmark();
    table.DisableControls();
    double total = 0.0;
    for (table.First(); !table.Eof(); table.Next()) {
        if (table.FieldByName(QStringLiteral("VINCULA")).AsString().trimmed() == QLatin1String("S"))
            total = ArredondaValor(total - table.FieldByName(QStringLiteral("VALOR")).AsFloat(), 2);
    }
    if (table.BookmarkValid(mark))
        table.GotoBookmark(mark);
    table.EnableControls();
    return total;
}

QString TextoTotalDevolucao(double total)
{
    return formatFloat(QStringLiteral("#,##0.00"), -total);
}

bool TotalizaDevolucoes(db::Dataset &table, double vrPedido, double &total)
{
    if (table.State() == DatasetState::Edit || table.State() == DatasetState::Insert)
        table.Post();
    total = TotalDevolucoesMarcadas(table);
    if (vrPedido < total) {
        MensagemSistema(QString::fromUtf8(kMsgDevolucaoMaiorPedido), QStringLiteral("I"));
        return false;
    }
    return true;
}

bool SalvaDevolucoesVinculadas(db::Dataset &table, double vrPedido, double &total)
{
    if (table.State() == DatasetState::Edit || table.State() == DatasetState::Insert) {
        if (table.FieldByName(QStringLiteral("COD_FIL")).IsNull())
            table.Cancel();
        else
            table.Post();
    }
    return TotalizaDevolucoes(table, vrPedido, total);
}

void DescartaDevolucoesVinculadas(db::Dataset &table)
{
    if (table.Active())
        table.EmptyDataSet();
}

} // namespace tarvo::sales
