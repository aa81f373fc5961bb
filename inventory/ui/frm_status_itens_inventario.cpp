#include "inventory/ui/frm_status_itens_inventario.h"

#include "framework/core/app_home.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/ry_log_register.h"
#include "framework/db/database.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/ry_graphic_tools.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/ui/frm_avancar_ciclo_contagem_inventario.h"
#include "stock/counting_transaction.h"
#include "stock/inventory_count_routines.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::inventory {

namespace {

const QColor kYellow(0xFF, 0xFF, 0xA4);
const QColor kGreen(0x9B, 0xFF, 0x9B);

QTableView *grid(QStandardItemModel *model, const char *name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->setItemDelegate(new LinhaSelecionadaEscurecida(view));
    return view;
}

QStandardItem *cell(const QVariant &value, int decimals = -1)
{
    if (decimals < 0 || value.isNull())
        return new QStandardItem(value.toString());
    auto *item = new QStandardItem(formatFloat(value.toDouble(), decimals));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void logStep(const QString &step)
{
    TRyLogRegister::WriteLog(step, homePath(QStringLiteral("Logs")), QStringLiteral("RyLogRegister.txt"));
}

} // namespace

TfrmStatusItensInventario::TfrmStatusItensInventario(db::Database &db, const stock::TRyInventId &id,
                                                     stock::TRyTransacaoContagem &contagem,
                                                     Modo modo, bool mostraAvanco, int user,
                                                     QWidget *parent)
    : QDialog(parent), db_(db), id_(id), count_(contagem), mode_(modo), user_(user),
      countedModel_(new QStandardItemModel(this)), uncountedModel_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmStatusItensInventario"));
    setWindowTitle(QStringLiteral("Status dos Itens do Inventário"));
    const bool detailed = id_.mode == QLatin1String("D");
    // A simple inventory has no cycle columns, a detailed one no single count column.
    // The first column holds the expand button of the row's detail.
    QStringList countedTitles{QString(), QStringLiteral("Código"), QStringLiteral("Descrição"),
                              QStringLiteral("EAN")};
    if (!detailed)
        countedTitles << QStringLiteral("Contagem");
    countedTitles << QStringLiteral("Estoque");
    if (detailed)
        countedTitles << QStringLiteral("Contagem 1") << QStringLiteral("Contagem 2")
                      << QStringLiteral("Contagem 3");
    countedTitles << QStringLiteral("Qtd. Diverg.") << QStringLiteral("Val. Custo")
                  << QStringLiteral("Val. Diverg.") << QStringLiteral("Unidade");
    countedModel_->setHorizontalHeaderLabels(countedTitles);
    QStringList uncountedTitles{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("EAN"),
                                QStringLiteral("Qtd. Estoque"), QStringLiteral("Val. Custo"),
                                QStringLiteral("Val. Estoque")};
    if (detailed)
        uncountedTitles << QStringLiteral("Contagem 1") << QStringLiteral("Contagem 2")
                        << QStringLiteral("Contagem 3");
    uncountedTitles << QStringLiteral("Unidade");
    uncountedModel_->setHorizontalHeaderLabels(uncountedTitles);

    pgcItens = new QTabWidget(this);
    pgcItens->setObjectName(QStringLiteral("pgcItens"));
    grdContados = grid(countedModel_, "grdContados", pgcItens);
    grdNaoContados = grid(uncountedModel_, "grdNaoContados", pgcItens);
    pgcItens->addTab(grdContados, QStringLiteral("Itens com Contagem"));
    pgcItens->addTab(grdNaoContados, QStringLiteral("Itens sem Contagem"));
    expContados = new ui::ExpandableRows(
        grdContados, 0, [this](int row) { return countedDetail(row); }, 120);

    lblLegenda1 = new QLabel(detailed ? QStringLiteral("Sem contagem (saldo será zerado)")
                                      : QStringLiteral("Contagem em andamento"),
                             this);
    lblLegenda1->setObjectName(QStringLiteral("lblLegenda1"));
    lblLegenda2 = new QLabel(QStringLiteral("Contagem concluida"), this);
    lblLegenda2->setObjectName(QStringLiteral("lblLegenda2"));
    for (const auto &[label, colour] : {std::pair{lblLegenda1, kYellow}, {lblLegenda2, kGreen}}) {
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colour);
        label->setPalette(palette);
    }
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setVisible(mode_ == Modo::Confirmacao);
    btnAvancar = new QPushButton(this);
    btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
    btnAvancar->setVisible(mode_ == Modo::Status && mostraAvanco);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblLegenda1);
    bottom->addWidget(lblLegenda2);
    bottom->addStretch(1);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnAvancar);
    bottom->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildSearch());
    layout->addWidget(pgcItens, 1);
    layout->addLayout(bottom);
    connect(btnOk, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnOkClick(); }); });
    connect(btnAvancar, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnAvancarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    load();
    grdContados->setColumnWidth(0, 24);
    if (mode_ == Modo::Confirmacao)
        pgcItens->setCurrentIndex(1);
}

QWidget *TfrmStatusItensInventario::buildSearch()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("pnlPesquisa"));
    cbxPesquisarPor = new QComboBox(box);
    cbxPesquisarPor->setObjectName(QStringLiteral("cbxPesquisarPor"));
    cbxPesquisarPor->addItems(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("EAN")});
    edtPesquisa = new QLineEdit(box);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    btnLimparFiltro = new QPushButton(QStringLiteral("Limpar Filtro"), box);
    btnLimparFiltro->setObjectName(QStringLiteral("btnLimparFiltro"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Pesquisar por"), box));
    layout->addWidget(cbxPesquisarPor);
    layout->addWidget(edtPesquisa, 1);
    layout->addWidget(btnLimparFiltro);
    searchFieldChanged();
    connect(cbxPesquisarPor, &QComboBox::currentIndexChanged, this,
            [this] { searchFieldChanged(); });
    connect(edtPesquisa, &QLineEdit::textChanged, this,
            [this](const QString &text) { Localiza(text); });
    connect(btnLimparFiltro, &QPushButton::clicked, this, [this] { btnLimparFiltroClick(); });
    return box;
}

void TfrmStatusItensInventario::searchFieldChanged()
{
    // Codes and EAN are digits; a description is any text.
    if (cbxPesquisarPor->currentIndex() == 1)
        edtPesquisa->setValidator(nullptr);
    else
        edtPesquisa->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*")), edtPesquisa));
}

void TfrmStatusItensInventario::Localiza(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return;
    static const QStringList columns{QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("EAN")};
    const QString column = columns.value(cbxPesquisarPor->currentIndex(), columns.first());
    const bool counted = pgcItens->currentIndex() == 0;
    const db::RowSet &rows = counted ? counted_ : uncounted_;
    QTableView *view = counted ? grdContados : grdNaoContados;
    for (int row = 0; row < rows.size() && row < view->model()->rowCount(); ++row) {
        if (!rows.value(row, column).toString().trimmed().startsWith(wanted, Qt::CaseInsensitive))
            continue;
        const int shownColumn = std::max(view->currentIndex().column(), 1);
        view->setCurrentIndex(view->model()->index(row, shownColumn));
        view->scrollTo(view->currentIndex());
        return;
    }
}

void TfrmStatusItensInventario::btnLimparFiltroClick()
{
    edtPesquisa->clear();
    QTableView *view = pgcItens->currentIndex() == 0 ? grdContados : grdNaoContados;
    if (view->model()->rowCount() > 0) {
        view->setCurrentIndex(view->model()->index(0, std::max(view->currentIndex().column(), 1)));
        view->scrollToTop();
    }
}

void LinhaSelecionadaEscurecida::initStyleOption(QStyleOptionViewItem *option,
                                                 const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    const QVariant fundo = index.data(Qt::BackgroundRole);
    const QColor cor = fundo.isValid() ? fundo.value<QBrush>().color()
                                       : option->palette.color(QPalette::Base);
    option->palette.setColor(QPalette::Highlight, TRyGraphicTools::DarkenColor(cor, 1));
    option->palette.setColor(QPalette::HighlightedText, Qt::black);
}

QColor TfrmStatusItensInventario::currentCycleColour(const QColor &rowColour) const
{
    return TRyGraphicTools::DarkenColor(
        rowColour.isValid() ? rowColour : grdContados->palette().color(QPalette::Base), 0);
}

QString TfrmStatusItensInventario::MostraAvisoSaldo()
{
    return QStringLiteral(
        "O inventário possui produtos com saldo de estoque diferente de 0 (zero) e que não têm "
        "contangem registrada. Ao processar o inventário dessa forma, os saldos desses produtos "
        "serão zerados, é importante que você verifique os itens que estão nessa situação antes "
        "de prosseguir com o processamento.\r\n\r\nSe quiser prosseguir e ZERAR O ESTOQUE dos "
        "produtos clique em OK.\r\n\r\nCaso queria INTERROMPER O PROCESSAMENTO basta clicar em "
        "CANCELAR.");
}

void TfrmStatusItensInventario::load()
{
    logStep(QStringLiteral("0"));
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT C.ITEM, I.COD_PROD, C.ORDEM, C.QTD, C.COD_UNID, L.NOME_LOCAL, U.NOME, "
                       "C.DT_CONTAGEM FROM CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO C JOIN "
                       "CE_TRANSACAO_AVULSA_ITEM I ON I.COD_EMP = C.COD_EMP AND I.COD_LANC = "
                       "C.COD_LANC AND I.ITEM = C.ITEM LEFT JOIN CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO "
                       "L ON L.COD_EMP = C.COD_EMP AND L.COD_LANC = C.COD_LANC AND L.COD_LOCAL = "
                       "C.COD_LOCAL LEFT JOIN TUSUARIOS U ON U.COD_EMPRESA = C.COD_EMP AND "
                       "U.COD_USER = C.COD_USER WHERE C.COD_EMP = ? AND C.COD_LANC = ? ORDER BY "
                       "C.ITEM, C.ORDEM"),
        {id_.company, id_.number});
    readings_ = db::RowSet::fromQuery(q);
    logStep(QStringLiteral("1"));
    counted_ = stock::PRC_ERP_INVENTARIO_ITENS_COM_CONTAGEM(db_, id_.company, id_.number);
    QSqlQuery c = db_.exec(QStringLiteral("SELECT ITEM, ORDEM, QTD, COD_UNID FROM "
                                          "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM WHERE COD_EMP = ? AND "
                                          "COD_LANC = ? ORDER BY ITEM, ORDEM"),
                           {id_.company, id_.number});
    cycleCounts_ = db::RowSet::fromQuery(c);
    fillCounted();
    logStep(QStringLiteral("2"));
    uncounted_ = stock::PRC_ERP_INVENTARIO_ITENS_SEM_CONTAGEM(db_, id_.company, id_.number);
    fillUncounted();
    logStep(QStringLiteral("3"));
    if (btnAvancar->isVisibleTo(this) || mode_ == Modo::Status) {
        const stock::TRyInventStatus status =
            stock::TRyConferenciaInventario::ObtemStatus(db_, id_, {});
        btnAvancar->setText(id_.cycle >= 3 || status.percentCounted >= 100
                                ? QStringLiteral("Encerrar Contagem")
                                : QStringLiteral("Avancar Ciclo de Contagem"));
    }
}

double TfrmStatusItensInventario::cycleSum(int product, int cycle) const
{
    double sum = -1;
    for (int i = 0; i < readings_.size(); ++i)
        if (readings_.value(i, QStringLiteral("COD_PROD")).toInt() == product &&
            readings_.value(i, QStringLiteral("ORDEM")).toInt() == cycle)
            sum = (sum < 0 ? 0 : sum) + readings_.value(i, QStringLiteral("QTD")).toDouble();
    return sum;
}

void TfrmStatusItensInventario::fillCounted()
{
    const bool detailed = id_.mode == QLatin1String("D");
    for (int i = 0; i < counted_.size(); ++i) {
        const auto v = [this, i](const char *column) { return counted_.value(i, QString::fromLatin1(column)); };
        const int product = v("COD_PROD").toInt();
        const double stockQty = v("ESTOQUE").toDouble();
        QVariant cycles[4];
        QVariant divergence;
        for (int n = 1; n <= 3; ++n) {
            const double s = cycleSum(product, n);
            if (s < 0 || (n > id_.cycle && v("QTD").isNull()))
                continue;
            cycles[n] = s;
            if (n == id_.cycle)
                divergence = s - stockQty;
        }
        if (!detailed && !v("QTD").isNull())
            divergence = v("QTD").toDouble() - stockQty;
        const QVariant value = divergence.isNull() ? QVariant() : QVariant(divergence.toDouble() * v("VAL_CUSTO").toDouble());
        QList<QStandardItem *> row{cell(QVariant()), cell(product), cell(v("DESCRICAO")),
                                   cell(v("EAN"))};
        if (!detailed)
            row << cell(v("QTD"), 3);
        row << cell(stockQty, 3);
        const int firstCycle = int(row.size());
        if (detailed)
            row << cell(cycles[1], 3) << cell(cycles[2], 3) << cell(cycles[3], 3);
        row << cell(divergence, 3) << cell(v("VAL_CUSTO"), 4) << cell(value, 2)
            << cell(v("COD_UNID_ESTOQUE"));
        QColor colour;
        if (!detailed)
            colour = v("COD_UNID").toString().isEmpty() ? kYellow : kGreen;
        else if (v("STATUS").toInt() == 2)
            colour = v("QTD").isNull() ? kYellow : kGreen;
        else if (v("STATUS_CICLO").toInt() == 2)
            colour = kGreen;
        if (colour.isValid())
            for (QStandardItem *item : row)
                item->setBackground(colour);
        if (detailed && id_.cycle >= 1 && id_.cycle <= 3)
            row.at(firstCycle + id_.cycle - 1)->setBackground(currentCycleColour(colour));
        countedModel_->appendRow(row);
    }
}

void TfrmStatusItensInventario::fillUncounted()
{
    const bool detailed = id_.mode == QLatin1String("D");
    for (int i = 0; i < uncounted_.size(); ++i) {
        const auto v = [this, i](const char *column) { return uncounted_.value(i, QString::fromLatin1(column)); };
        const double stockQty = v("ESTOQUE").toDouble();
        const double cost = v("VAL_CUSTO").toDouble();
        QVariant cycles[4];
        bool missingEarlier = false;
        for (int n = 1; n <= 3; ++n) {
            double s = cycleSum(v("COD_PROD").toInt(), n);
            if (s > 0 || n < id_.cycle) {
                if (s < 0)
                    s = 0;
                cycles[n] = s;
                missingEarlier = missingEarlier || (n < id_.cycle && s == 0);
            }
        }
        QList<QStandardItem *> row{cell(v("COD_PROD")), cell(v("DESCRICAO")), cell(v("EAN")),
                                   cell(stockQty, 3), cell(cost, 4), cell(stockQty * cost, 2)};
        const int firstCycle = int(row.size());
        if (detailed)
            row << cell(cycles[1], 3) << cell(cycles[2], 3) << cell(cycles[3], 3);
        row << cell(v("COD_UNID_ESTOQUE"));
        const QColor colour = detailed && missingEarlier ? kYellow : QColor();
        if (colour.isValid())
            for (QStandardItem *item : row)
                item->setBackground(colour);
        if (detailed && id_.cycle >= 1 && id_.cycle <= 3)
            row.at(firstCycle + id_.cycle - 1)->setBackground(currentCycleColour(colour));
        uncountedModel_->appendRow(row);
    }
}

QWidget *TfrmStatusItensInventario::countedDetail(int row)
{
    if (row < 0 || row >= counted_.size())
        return nullptr;
    const int item = counted_.value(row, QStringLiteral("ITEM")).toInt();
    auto *model = new QStandardItemModel;
    const auto dateTime = [](const QVariant &v) {
        return QVariant(v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    };
    if (id_.mode == QLatin1String("D")) {
        model->setHorizontalHeaderLabels({QStringLiteral("Quantidade"), QStringLiteral("Unidade"),
                                          QStringLiteral("Local"), QStringLiteral("Conferente"),
                                          QStringLiteral("Leitura")});
        for (int i = 0; i < readings_.size(); ++i) {
            const auto v = [this, i](const char *column) {
                return readings_.value(i, QString::fromLatin1(column));
            };
            if (v("ITEM").toInt() == item && v("ORDEM").toInt() == id_.cycle)
                model->appendRow({cell(v("QTD"), 3), cell(v("COD_UNID")), cell(v("NOME_LOCAL")),
                                  cell(v("NOME")), cell(dateTime(v("DT_CONTAGEM")))});
        }
    } else {
        model->setHorizontalHeaderLabels(
            {QStringLiteral("Contagem"), QStringLiteral("Quantidade"), QStringLiteral("Unidade")});
        for (int i = 0; i < cycleCounts_.size(); ++i) {
            const auto v = [this, i](const char *column) {
                return cycleCounts_.value(i, QString::fromLatin1(column));
            };
            if (v("ITEM").toInt() == item)
                model->appendRow({cell(v("ORDEM")), cell(v("QTD"), 3), cell(v("COD_UNID"))});
        }
    }
    QTableView *detail = grid(model, "grdDetalheContados", nullptr);
    model->setParent(detail);
    return detail;
}

void TfrmStatusItensInventario::btnOkClick()
{
    count_.GravaContagemZero(uncounted_);
    accept();
}

void TfrmStatusItensInventario::btnAvancarClick()
{
    const stock::TRyInventStatus status = stock::TRyConferenciaInventario::ObtemStatus(db_, id_, {});
    if (!TfrmAvancarCicloContagemInventario::Executa(db_, id_, status, user_, this))
        return;
    advanced_ = true;
    done(QDialog::Rejected);
}

void TfrmStatusItensInventario::MostraStatus(db::Database &db, const stock::TRyInventId &id,
                                             stock::TRyTransacaoContagem &contagem, bool &advanced,
                                             bool mostraAvanco, int user, QWidget *parent)
{
    advanced = false;
    if (!id.valid)
        return;
    TfrmStatusItensInventario window(db, id, contagem, Modo::Status, mostraAvanco, user, parent);
    window.exec();
    advanced = window.avancou();
}

bool TfrmStatusItensInventario::ConfirmaItensSemContagem(db::Database &db, const stock::TRyInventId &id,
                                                         stock::TRyTransacaoContagem &contagem,
                                                         int user, QWidget *parent)
{
    if (stock::PRC_ERP_INVENTARIO_ITENS_SEM_CONTAGEM(db, id.company, id.number).isEmpty())
        return true;
    TfrmStatusItensInventario window(db, id, contagem, Modo::Confirmacao, false, user, parent);
    MensagemSistema(MostraAvisoSaldo(), QStringLiteral("I"));
    return window.exec() == QDialog::Accepted;
}

} // namespace tarvo::inventory
