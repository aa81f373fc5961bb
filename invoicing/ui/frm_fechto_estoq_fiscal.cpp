#include "invoicing/ui/frm_fechto_estoq_fiscal.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/fechamento_estoque_fiscal.h"
#include "invoicing/item_tax_lookups.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPrimeiraFilial = 4;

QString quantidade(double v)
{
    return formatFloat(u"0.000"_s, v);
}

// A cell as typed; blank or not a number counts as 0.
double valorCelula(const QTableWidgetItem *item)
{
    try {
        return item ? TextoParaValor(item->text().trimmed()) : 0;
    } catch (const Error &) {
        return 0;
    }
}

} // namespace

TfrmFechtoEstoqFiscal::TfrmFechtoEstoqFiscal(db::Database &db, int company, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), company_(company)
{
    setObjectName(u"frmFechtoEstoqFiscal"_s);
    setWindowTitle(u":: Fechamento ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    actInventario = new QAction(u"Inventário"_s, this);
    actInventario->setObjectName(u"actInventario"_s);
    actInventario->setShortcut(QKeySequence(u"Ctrl+I"_s));
    actSalvar->setText(u"Salvar"_s);
    const QAction *primeira = tlbButton->actions().value(0);
    tlbButton->insertAction(const_cast<QAction *>(primeira), actInventario);
    tlbButton->insertAction(const_cast<QAction *>(primeira), actSalvar);
    connect(actInventario, &QAction::triggered, this,
            [this] { ui::guarded([this] { actInventarioExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });

    dbgrdInv = new QTableWidget(0, kPrimeiraFilial, body());
    dbgrdInv->setObjectName(u"dbgrdInv"_s);
    ui::applyGridDefaults(dbgrdInv);
    dbgrdInv->setHorizontalHeaderLabels({u"Cód. Prod."_s, u"Descrição"_s, u"Unid."_s,
                                         u"Estoque"_s});
    connect(dbgrdInv, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (carregando_ || item->column() < kPrimeiraFilial)
            return;
        alteradas_.insert(item->row());
        // The typed count shows as the loaded ones do.
        carregando_ = true;
        item->setText(quantidade(valorCelula(item)));
        carregando_ = false;
        somaFiliais(item->row(), 3);
    });
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(dbgrdInv);
}

void TfrmFechtoEstoqFiscal::somaFiliais(int row, int decimals)
{
    double soma = 0;
    for (int c = kPrimeiraFilial; c < dbgrdInv->columnCount(); ++c)
        soma += valorCelula(dbgrdInv->item(row, c));
    const bool antes = carregando_;
    carregando_ = true;
    dbgrdInv->item(row, 3)->setText(quantidade(ArredondaValor(soma, decimals)));
    carregando_ = antes;
}

void TfrmFechtoEstoqFiscal::actInventarioExecute()
{
    stbPainel0->setText(u"Aguarde ..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fim = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        stbPainel0->clear();
    });
    db::Dataset consulta(db_);
    filiais_.clear();
    ConsultaEstoqueFiscalFiliais(db_, consulta, company_, &filiais_);

    carregando_ = true;
    const auto fimCarga = qScopeGuard([this] { carregando_ = false; });
    dbgrdInv->clearContents();
    dbgrdInv->setRowCount(0);
    dbgrdInv->setColumnCount(kPrimeiraFilial + int(filiais_.size()));
    QStringList titulos{u"Cód. Prod."_s, u"Descrição"_s, u"Unid."_s, u"Estoque"_s};
    for (int f : filiais_)
        titulos << NomeColunaEstoqueFilial(f);
    dbgrdInv->setHorizontalHeaderLabels(titulos);
    const int larguras[] = {70, 200, 38, 70};
    // Never narrower than the column's title.
    for (int c = 0; c < dbgrdInv->columnCount(); ++c)
        dbgrdInv->setColumnWidth(c, std::max(c < kPrimeiraFilial ? larguras[c] : 70,
                                             dbgrdInv->horizontalHeader()->sectionSizeHint(c)));
    carregados_.clear();
    alteradas_.clear();
    const auto fixa = [](const QString &texto, bool direita) {
        auto *i = new QTableWidgetItem(texto);
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        if (direita)
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return i;
    };
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        const int r = dbgrdInv->rowCount();
        dbgrdInv->insertRow(r);
        QString descricao = consulta.FieldByName(u"DESCRICAO"_s).AsString();
        descricao.replace(u"   "_s, u" "_s);
        dbgrdInv->setItem(r, 0, fixa(consulta.FieldByName(u"COD_PROD"_s).AsString(), true));
        dbgrdInv->setItem(r, 1, fixa(descricao.trimmed(), false));
        dbgrdInv->setItem(r, 2, fixa(consulta.FieldByName(u"UNID"_s).AsString().trimmed(), false));
        dbgrdInv->setItem(
            r, 3, fixa(quantidade(consulta.FieldByName(u"ESTOQUE"_s).Value().toDouble()), true));
        QList<double> linha;
        for (int i = 0; i < filiais_.size(); ++i) {
            const double v =
                consulta.FieldByName(u"ESTOQ_FILIAL_%1"_s.arg(filiais_[i])).Value().toDouble();
            linha << v;
            auto *item = new QTableWidgetItem(quantidade(v));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgrdInv->setItem(r, kPrimeiraFilial + i, item);
        }
        carregados_ << linha;
    }
}

void TfrmFechtoEstoqFiscal::actSalvarExecute()
{
    if (!ConfirmacaoSistema(u"Deseja realmente atualizar o estoque fiscal dos produtos?"_s,
                            u"N"_s))
        return;
    QList<ProdutoFechamentoFiscal> alterados;
    QList<int> linhas(alteradas_.begin(), alteradas_.end());
    std::sort(linhas.begin(), linhas.end());
    for (int r : linhas) {
        ProdutoFechamentoFiscal p;
        p.codProd = dbgrdInv->item(r, 0)->text().toInt();
        p.unid = dbgrdInv->item(r, 2)->text();
        for (int c = kPrimeiraFilial; c < dbgrdInv->columnCount(); ++c)
            p.filiais << EstoqueFilialFechamento{
                FilialDaColunaEstoque(dbgrdInv->horizontalHeaderItem(c)->text()),
                carregados_[r][c - kPrimeiraFilial], valorCelula(dbgrdInv->item(r, c))};
        alterados << p;
    }
    GravaFechamentoEstoqueFiscal(db_, company_, db::currentNickname(), alterados);
    alteradas_.clear();
    MensagemSistema(u"Itens Atualizados com sucesso"_s, u"I"_s);
}

} // namespace tarvo::invoicing
