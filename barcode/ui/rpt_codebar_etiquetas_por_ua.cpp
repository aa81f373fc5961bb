/*
 * Adapts the shared label filter window to a listing by UA: it hides the product filter and adds
 * the supplier's batch, the batch situation and the grouping. When gera runs, it turns the filters
 * into the arguments of one procedure and shows the resulting report, or a message when no rows
 * come back. The chosen grouping drives both the query and the report layout.
 */
#include "barcode/ui/rpt_codebar_etiquetas_por_ua.h"

#include "barcode/recebimento/relatorios_etiquetas.h"
#include "barcode/recebimento/relatorios_etiquetas_layout.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The report passes no product: the product row of the shared filters is hidden.
void escondeLinha(QWidget *noLinha)
{
    // The widget needs a parent and must be a direct item of that parent's grid, since its row is
    // looked up there. If the layout is not a grid, nothing is hidden.
    auto *g = qobject_cast<QGridLayout *>(noLinha->parentWidget()->layout());
    if (!g)
        return;
    const int i = g->indexOf(noLinha);
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    g->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
    for (int k = 0; k < g->count(); ++k) {
        int r = 0, c = 0, rs = 0, cs = 0;
        g->getItemPosition(k, &r, &c, &rs, &cs);
        // Only the starting row counts, so an item that spans into this row from above stays
        // visible.
        if (r != linha)
            continue;
        QLayoutItem *item = g->itemAt(k);
        // A grid item holds either a widget or a nested layout, and hiding needs widgets, so a
        // nested layout is opened one level deep to reach its own. Spacers match neither case.
        if (item->widget())
            item->widget()->hide();
        if (QLayout *l = item->layout())
            for (int j = 0; j < l->count(); ++j)
                if (QWidget *w = l->itemAt(j)->widget())
                    w->hide();
    }
}

} // namespace

// Uses the application's connection; the other constructor lets the caller supply one.
TrptrelCodeBarEtiquetasPorUA::TrptrelCodeBarEtiquetasPorUA(QWidget *parent)
    : TrptrelCodeBarEtiquetasPorUA(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelCodeBarEtiquetasPorUA::TrptrelCodeBarEtiquetasPorUA(db::Database &db, QWidget *parent)
    : FiltroEtiquetasCodeBar(db, u"TrptrelCodeBarEtiquetasPorUA"_s, Caption(), false, parent)
{
    lblDtIni->setText(u"Período (Lote ZodeZev)"_s);
    escondeLinha(edtProduto);
    auto *extras = new QGroupBox(u"Lote do Fornecedor"_s, opcoes());
    edtLoteForn = new QLineEdit(extras);
    edtLoteForn->setObjectName(u"edtLoteForn"_s);
    edtLoteForn->setMaxLength(20);
    (new QVBoxLayout(extras))->addWidget(edtLoteForn);
    opcoes()->layout()->addWidget(extras);
    // The position of each label is the number gera sends, so the order matters: Fechados is 1 and
    // Abertos 2, and in the grouping Lote is 0, Produto 1 and NF + Serie 2. Reordering or
    // inserting a label changes what is asked of the procedure.
    rbSituacao = escolhas(u"Lote - Situação"_s, {u"Todos"_s, u"Fechados"_s, u"Abertos"_s});
    rbAgrupamento = escolhas(u"Agrupamento"_s, {u"Lote"_s, u"Produto"_s, u"NF + Serie"_s});
}

QString TrptrelCodeBarEtiquetasPorUA::Caption()
{
    return u":: Etiquetas Emitidas Por UA ::"_s;
}

void TrptrelCodeBarEtiquetasPorUA::gera()
{
    // Stays 0, grouping by batch, if no button is checked.
    int agrupamento = 0;
    for (int i = 0; i < rbAgrupamento.size(); ++i)
        if (rbAgrupamento[i]->isChecked())
            agrupamento = i;
    const int situacao = rbSituacao[1]->isChecked() ? 1 : rbSituacao[2]->isChecked() ? 2 : 0;
    // An empty partner box gives 0 through toInt. The product is fixed at 0 because its row is
    // hidden.
    const PRC_ERP_CODEBAR_REL_ETIQ_POR_UA_Args a{.PCOD_EMP = db::currentCompany(),
                                                 .PCOD_DIV = Filial(),
                                                 .PCOD_FORN = edtParceiro->text().toInt(),
                                                 .PCOD_LOTE = edtLote->text(),
                                                 .PCOD_PROD = 0,
                                                 .PDT_INI = DataInicial(),
                                                 .PDT_FIM = DataFinal(),
                                                 .PSIT_LOTE = situacao,
                                                 .PLOTE_FORN = edtLoteForn->text().trimmed(),
                                                 .PAGRUPAMENTO = agrupamento};
    // Recorded before the query, so it holds the last grouping asked for even when no rows come
    // back.
    agrupamentoUsado = agrupamento;
    const db::RowSet rows = PRC_ERP_CODEBAR_REL_ETIQ_POR_UA(db_, a);
    if (rows.isEmpty())
        return MensagemSistema(u"Não existem informações no período especificado."_s, u"I"_s);
    // The layout gets the same grouping the rows were fetched with; a different one would not
    // match their order.
    mostraRelatorio(MontaRelEtiquetasPorUA(rows, db::DataHoraServidor(db_), agrupamento));
}

} // namespace tarvo::barcode
