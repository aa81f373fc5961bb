#include "inventory/ui/frm_inventario_importacao_planilha.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/process_loader.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/ui/frm_planilha_modelo_inventario.h"
#include "stock/ry_spreedsheet_dataset.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace tarvo::inventory {

namespace {

const QString kNoCost = QStringLiteral("NÃO IMPORTAR O CUSTO");
const QColor kCodeColour(0x9B, 0xFF, 0x9B);
const QColor kQuantityColour(0x77, 0xBA, 0xFD);
const QColor kCostColour(0xFF, 0xFF, 0xA4);

// The chosen columns of the sheet in their colours.
class ColumnColours : public QStyledItemDelegate {
public:
    using Columns = std::function<stock::TRyLoadFromSpreedsheetColumnIndex()>;
    ColumnColours(Columns columns, QObject *parent)
        : QStyledItemDelegate(parent), columns_(std::move(columns))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int column = index.column();
        const stock::TRyLoadFromSpreedsheetColumnIndex chosen = columns_();
        if (column == 0)
            option->font.setBold(true);
        QColor colour;
        if (column == chosen.code)
            colour = kCodeColour;
        else if (column == chosen.quantity)
            colour = kQuantityColour;
        else if (column == chosen.cost)
            colour = kCostColour;
        if (colour.isValid() && !(option->state & QStyle::State_Selected)) {
            option->backgroundBrush = colour;
            option->palette.setColor(QPalette::Text, Qt::black);
        }
    }

private:
    Columns columns_;
};

QLabel *legend(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setMargin(2);
    return label;
}

QComboBox *combo(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumContentsLength(12);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

} // namespace

TfrmInventarioImportacaoPlanilha::TfrmInventarioImportacaoPlanilha(db::Database &db, int branch,
                                                                   const QDate &entryDate,
                                                                   QList<stock::ItemContagem> &items,
                                                                   QWidget *parent)
    : QDialog(parent), db_(db), branch_(branch), entryDate_(entryDate), items_(items),
      sheet_(std::make_unique<stock::TRySpreedsheet>())
{
    setObjectName(QStringLiteral("frmInventarioImportacaoPlanilha"));
    setWindowTitle(QStringLiteral("Importação de Itens"));
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    company_ = company.companyCode;

    pgcEtapas = new QStackedWidget(this);
    pgcEtapas->setObjectName(QStringLiteral("pgcEtapas"));
    auto *processing = new QLabel(QStringLiteral("Processando, aguarde..."), pgcEtapas);
    processing->setAlignment(Qt::AlignCenter);
    pgcEtapas->addWidget(processing);
    pgcEtapas->addWidget(buildFilePage());
    pgcEtapas->addWidget(buildDataPage());
    pgcEtapas->addWidget(buildResultPage(
        QStringLiteral("Erro ao processar os dados"),
        QStringLiteral("Verifique abaixo a lista de erros encontrados ao processar os dados"),
        memErros));
    pgcEtapas->addWidget(buildResultPage(QStringLiteral("Dados validados com sucesso!"),
                                         QStringLiteral("Verifique abaixo o resumo dos dados importados"),
                                         memResumo));
    memErros->setObjectName(QStringLiteral("memErros"));
    memResumo->setObjectName(QStringLiteral("memResumo"));

    btnVoltar = new QPushButton(QStringLiteral("< &Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnProximo = new QPushButton(QStringLiteral("&Próximo >"), this);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    btnFinalizar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnFinalizar->setObjectName(QStringLiteral("btnFinalizar"));
    for (QPushButton *b : {btnVoltar, btnProximo, btnFinalizar})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnVoltar);
    buttons->addWidget(btnProximo);
    buttons->addWidget(btnFinalizar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcEtapas, 1);
    layout->addLayout(buttons);

    const auto on = [this](QPushButton *b, void (TfrmInventarioImportacaoPlanilha::*slot)()) {
        connect(b, &QPushButton::clicked, this, [this, slot] { ui::guarded([this, slot] { (this->*slot)(); }); });
    };
    on(btnVoltar, &TfrmInventarioImportacaoPlanilha::btnVoltarClick);
    on(btnProximo, &TfrmInventarioImportacaoPlanilha::btnProximoClick);
    on(btnFinalizar, &TfrmInventarioImportacaoPlanilha::btnFinalizarClick);
    on(btnArquivo, &TfrmInventarioImportacaoPlanilha::btnArquivoClick);
    on(btnPlanilhaModelo, &TfrmInventarioImportacaoPlanilha::btnPlanilhaModeloClick);
    connect(edtArquivo, &QLineEdit::textChanged, this, [this] { AtualizaEtapa(etapa()); });
    const auto onIndex = [this](QComboBox *box, auto handler) {
        connect(box, &QComboBox::activated, this, [this, handler](int index) {
            if (!filling_)
                ui::guarded([handler, index] { handler(index); });
        });
    };
    onIndex(cbxPlanilha, [this](int i) { cbxPlanilhaChange(i); });
    onIndex(cbxPrimeiraLinha, [this](int i) { cbxPrimeiraLinhaChange(i); });
    onIndex(cbxColunaCodigo, [this](int i) { SelecionaColuna(0, i); });
    onIndex(cbxColunaQuantidade, [this](int i) { SelecionaColuna(1, i); });
    onIndex(cbxColunaCusto, [this](int i) { SelecionaColuna(2, i); });
    onIndex(cbxCampoProduto, [this](int i) { cbxCampoProdutoChange(i); });
    connect(pgcPlanilhas, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index >= 0 && !filling_)
            ui::guarded([this, index] {
                cbxPlanilha->setCurrentIndex(index);
                cbxPlanilhaChange(index);
            });
    });
    AtualizaEtapa(Arquivo);
}

TfrmInventarioImportacaoPlanilha::~TfrmInventarioImportacaoPlanilha() = default;

QWidget *TfrmInventarioImportacaoPlanilha::buildFilePage()
{
    auto *page = new QWidget(pgcEtapas);
    auto *title = new QLabel(QStringLiteral("Selecione a planilha com os dados"), page);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *guide = new QLabel(
        QStringLiteral(
            "A planilha pode estar nos formatos XLSX ou XLS (de preferência XLSX).\n"
            " - Não deve haver linhas ou colunas em branco no início da planilha\n"
            " - Não deve haver células mescladas nem fórmulas\n"
            " - A planilha deve ter as colunas do código do produto (interno ou EAN) e da "
            "quantidade; a coluna do custo é opcional\n"
            " - A planilha não deve ultrapassar 15.000 linhas (divida em arquivos diferentes se "
            "necessário)"),
        page);
    guide->setWordWrap(true);
    edtArquivo = new QLineEdit(page);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    btnArquivo = new QPushButton(QStringLiteral("..."), page);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    btnPlanilhaModelo = new QPushButton(QStringLiteral("Obter planilha modelo"), page);
    btnPlanilhaModelo->setObjectName(QStringLiteral("btnPlanilhaModelo"));
    for (QPushButton *b : {btnArquivo, btnPlanilhaModelo})
        b->setAutoDefault(false);
    auto *file = new QHBoxLayout;
    file->addWidget(edtArquivo, 1);
    file->addWidget(btnArquivo);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addWidget(guide);
    layout->addLayout(file);
    layout->addWidget(btnPlanilhaModelo, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

QWidget *TfrmInventarioImportacaoPlanilha::buildDataPage()
{
    auto *page = new QWidget(pgcEtapas);
    auto *box = new QGroupBox(page);
    cbxPlanilha = combo("cbxPlanilha", box);
    cbxPrimeiraLinha = combo("cbxPrimeiraLinha", box);
    cbxPrimeiraLinha->addItems({QStringLiteral("A primeira linha contém dados (manter a linha como está)"),
                                QStringLiteral("Ignorar a primeira linha da planilha"),
                                QStringLiteral("A primeira linha contém os nomes das colunas")});
    cbxColunaCodigo = combo("cbxColunaCodigo", box);
    cbxColunaQuantidade = combo("cbxColunaQuantidade", box);
    cbxColunaCusto = combo("cbxColunaCusto", box);
    cbxCampoProduto = combo("cbxCampoProduto", box);
    cbxCampoProduto->addItems({QStringLiteral("Localizar os produtos no sistema pelo Código Interno"),
                               QStringLiteral("Localizar os produtos no sistema pelo Código EAN")});
    auto *grid = new QGridLayout(box);
    grid->setSpacing(4);
    const auto labelled = [grid, box](int row, int column, int span, const QString &text, QWidget *w) {
        grid->addWidget(new QLabel(text, box), row, column, 1, span);
        grid->addWidget(w, row + 1, column, 1, span);
    };
    // The sheet takes 40 % and the first-row treatment 60 % of the width; the columns a third.
    labelled(0, 0, 2, QStringLiteral("Planilha utilizada"), cbxPlanilha);
    labelled(0, 2, 4, QStringLiteral("Como tratar a primeira linha da planilha"), cbxPrimeiraLinha);
    labelled(2, 0, 2, QStringLiteral("Coluna com Código do Produto"), cbxColunaCodigo);
    labelled(2, 2, 2, QStringLiteral("Coluna com Quantidade do Produto"), cbxColunaQuantidade);
    labelled(2, 4, 2, QStringLiteral("Coluna com o Custo do Produto"), cbxColunaCusto);
    labelled(4, 0, 6, QStringLiteral("Localizar os produtos no sistema por qual campo"), cbxCampoProduto);
    for (int c = 0; c < 6; ++c)
        grid->setColumnStretch(c, 1);
    pgcPlanilhas = new QTabWidget(page);
    pgcPlanilhas->setObjectName(QStringLiteral("pgcPlanilhas"));
    pgcPlanilhas->setTabPosition(QTabWidget::South);
    pnlLegenda = new QWidget(page);
    auto *legends = new QHBoxLayout(pnlLegenda);
    legends->setContentsMargins(0, 0, 0, 0);
    legends->addWidget(legend(QStringLiteral("Coluna com Código do Produto"), kCodeColour, pnlLegenda));
    legends->addWidget(legend(QStringLiteral("Coluna com Quantidade do Produto"), kQuantityColour, pnlLegenda));
    legends->addWidget(legend(QStringLiteral("Coluna com o Custo do Produto"), kCostColour, pnlLegenda));
    legends->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addWidget(pgcPlanilhas, 1);
    layout->addWidget(pnlLegenda);
    return page;
}

QWidget *TfrmInventarioImportacaoPlanilha::buildResultPage(const QString &title,
                                                           const QString &subtitle,
                                                           QPlainTextEdit *&memo)
{
    auto *page = new QWidget(pgcEtapas);
    auto *heading = new QLabel(title, page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    memo = new QPlainTextEdit(page);
    memo->setReadOnly(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(subtitle, page));
    layout->addWidget(memo, 1);
    return page;
}

int TfrmInventarioImportacaoPlanilha::etapa() const
{
    return pgcEtapas->currentIndex();
}

void TfrmInventarioImportacaoPlanilha::AtualizaEtapa(int page)
{
    pgcEtapas->setCurrentIndex(page);
    btnVoltar->setEnabled(page == Dados || page == Erros || page == Sucesso);
    btnProximo->setEnabled((page == Arquivo && QFileInfo(edtArquivo->text()).isFile()) ||
                           page == Dados);
    btnFinalizar->setText(page == Sucesso ? QStringLiteral("&Finalizar") : QStringLiteral("&Cancelar"));
    btnFinalizar->setEnabled(page != Processando);
    pnlLegenda->setVisible(page == Dados);
}

stock::TRyLoadFromSpreedsheetColumnIndex &TfrmInventarioImportacaoPlanilha::activeColumns()
{
    return columns_[sheet_->activeIndex];
}

void TfrmInventarioImportacaoPlanilha::btnArquivoClick()
{
    ui::PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Selecione a planilha");
    pedido.inicio = QDir::homePath();
    pedido.filtro = QStringLiteral("Planilhas (*.xlsx *.xls);;Todos os arquivos (*)");
    const QString file = ui::EscolheArquivo(pedido);
    if (!file.isEmpty())
        edtArquivo->setText(file);
}

void TfrmInventarioImportacaoPlanilha::btnPlanilhaModeloClick()
{
    TfrmPlanilhaModeloInventario::Executa(db_, company_, this);
}

void TfrmInventarioImportacaoPlanilha::btnProximoClick()
{
    const int from = etapa();
    try {
        if (from == Arquivo) {
            AtualizaEtapa(Processando);
            std::unique_ptr<stock::TRySpreedsheet> lida;
            const jobs::JobOutcome fim =
                jobs::runJob(stock::JobCarregaPlanilha(db_, edtArquivo->text(), lida));
            if (!fim.concluido()) {
                AtualizaEtapa(Arquivo);
                if (fim.falhou())
                    MensagemSistema(fim.mensagem, QStringLiteral("E"));
                return;
            }
            // The grids show the former sheets until they are given the new ones.
            for (int i = 0; i < pgcPlanilhas->count(); ++i)
                static_cast<db::DatasetModel *>(
                    static_cast<QTableView *>(pgcPlanilhas->widget(i))->model())
                    ->setDataset(nullptr);
            sheet_ = std::move(lida);
            columns_ = stock::TRyLoadFromSpreedsheetColumnIndexList(sheet_->QuantidadePlanilhas());
            MostraDados();
            AtualizaEtapa(Dados);
        } else if (from == Dados) {
            processSheet();
        }
    } catch (const std::exception &e) {
        AtualizaEtapa(from);
        MensagemSistema(QStringLiteral("Houve um erro no processo:\n\n") + errorMessage(e),
                        QStringLiteral("E"));
    }
}

void TfrmInventarioImportacaoPlanilha::processSheet()
{
    stock::TRySpreedsheetSheet &sheet = sheet_->PlanilhaAtiva();
    if (!ConfirmacaoSistema(QStringLiteral("A planilha selecionada para importação é \"%1\".\n\n"
                                           "Confirma o processamento dos dados dessa planilha?")
                                .arg(sheet.nome()),
                            QStringLiteral("S")))
        return;
    AtualizaEtapa(Processando);
    const QString problems = stock::TRyImportacaoPlanilhaContagem::ValidaColunas(
        sheet, activeColumns(), cbxColunaCusto->currentIndex() >= 0);
    if (!problems.isEmpty()) {
        AtualizaEtapa(Dados);
        MensagemSistema(problems, QStringLiteral("E"));
        return;
    }
    stock::ImportacaoContagem import{company_, branch_, entryDate_,
                                     cbxCampoProduto->currentIndex() == 1
                                         ? stock::CampoLocalizacaoProduto::CodigoEan
                                         : stock::CampoLocalizacaoProduto::CodigoInterno};
    const jobs::JobOutcome fim =
        jobs::runJob(stock::JobValidaDadosPlanilha(db_, import, sheet, activeColumns(), selected_));
    if (fim.falhou())
        throw Error(fim.mensagem);
    if (fim.cancelado()) {
        AtualizaEtapa(Dados);
        return;
    }
    if (selected_.success) {
        memResumo->setPlainText(stock::TRyImportacaoPlanilhaContagem::MostraResumo(selected_));
        AtualizaEtapa(Sucesso);
    } else {
        memErros->setPlainText(
            stock::TRyImportacaoPlanilhaContagem::MostraErros(selected_.errors, sheet, activeColumns()));
        memErros->moveCursor(QTextCursor::Start);
        AtualizaEtapa(Erros);
    }
}

void TfrmInventarioImportacaoPlanilha::btnVoltarClick()
{
    AtualizaEtapa(etapa() == Dados ? Arquivo : Dados);
}

void TfrmInventarioImportacaoPlanilha::btnFinalizarClick()
{
    if (etapa() != Sucesso) {
        reject();
        return;
    }
    AtualizaEtapa(Processando);
    try {
        stock::TRyImportacaoPlanilhaContagem::GravaItensTransacao(items_, selected_.products);
    } catch (const std::exception &e) {
        AtualizaEtapa(Sucesso);
        MensagemSistema(QStringLiteral("Houve um erro ao gravar os produtos na Transação de "
                                       "Contagem:\n\n") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    AtualizaEtapa(Sucesso);
    accept();
}

void TfrmInventarioImportacaoPlanilha::reject()
{
    if (etapa() != Processando)
        QDialog::reject();
}

void TfrmInventarioImportacaoPlanilha::MostraDados()
{
    filling_ = true;
    if (pgcPlanilhas->count() != sheet_->QuantidadePlanilhas()) {
        while (pgcPlanilhas->count() > 0) {
            QWidget *tab = pgcPlanilhas->widget(0);
            pgcPlanilhas->removeTab(0);
            delete tab;
        }
        for (int i = 0; i < sheet_->QuantidadePlanilhas(); ++i) {
            auto *grid = new QTableView(pgcPlanilhas);
            grid->setObjectName(QStringLiteral("GRID_%1").arg(i, 3, 10, QLatin1Char('0')));
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid->horizontalHeader()->setStyleSheet(QStringLiteral("font-weight: bold"));
            grid->setModel(new db::DatasetModel(nullptr, grid));
            grid->setItemDelegate(new ColumnColours(
                [this, i] { return columns_.value(i); }, grid));
            pgcPlanilhas->addTab(grid, QString());
        }
    }
    cbxPlanilha->clear();
    for (int i = 0; i < sheet_->QuantidadePlanilhas(); ++i) {
        auto *grid = static_cast<QTableView *>(pgcPlanilhas->widget(i));
        static_cast<db::DatasetModel *>(grid->model())->setDataset(&sheet_->Planilha(i).dataset());
        pgcPlanilhas->setTabText(i, sheet_->Planilha(i).nome());
        cbxPlanilha->addItem(sheet_->Planilha(i).nome());
    }
    cbxPlanilha->setCurrentIndex(sheet_->activeIndex);
    filling_ = false;
    MostraPlanilha();
}

void TfrmInventarioImportacaoPlanilha::cbxPlanilhaChange(int index)
{
    if (index < 0 || index >= sheet_->QuantidadePlanilhas())
        return;
    sheet_->activeIndex = index;
    MostraPlanilha();
}

void TfrmInventarioImportacaoPlanilha::MostraPlanilha()
{
    filling_ = true;
    cbxPrimeiraLinha->setCurrentIndex(sheet_->PlanilhaAtiva().primeiraLinha());
    filling_ = false;
    PreencheComboColunas();
    pgcPlanilhas->setCurrentIndex(sheet_->activeIndex);
}

void TfrmInventarioImportacaoPlanilha::PreencheComboColunas()
{
    filling_ = true;
    const db::Dataset &data = sheet_->PlanilhaAtiva().dataset();
    QStringList names;
    for (int i = 1; i < data.FieldCount(); ++i)
        names << data.Fields(i).DisplayLabel();
    const stock::TRyLoadFromSpreedsheetColumnIndex &columns = activeColumns();
    for (QComboBox *box : {cbxColunaCodigo, cbxColunaQuantidade, cbxColunaCusto})
        box->clear();
    cbxColunaCodigo->addItems(names);
    cbxColunaQuantidade->addItems(names);
    cbxColunaCusto->addItem(kNoCost);
    cbxColunaCusto->addItems(names);
    cbxColunaCodigo->setCurrentIndex(columns.code > 0 ? columns.code - 1 : -1);
    cbxColunaQuantidade->setCurrentIndex(columns.quantity > 0 ? columns.quantity - 1 : -1);
    cbxColunaCusto->setCurrentIndex(columns.cost > 0 ? columns.cost : 0);
    filling_ = false;
    if (QWidget *grid = pgcPlanilhas->widget(sheet_->activeIndex))
        grid->update();
}

void TfrmInventarioImportacaoPlanilha::cbxPrimeiraLinhaChange(int index)
{
    TfrmRyProcessLoader::ShowLoader(QStringLiteral("Aguarde..."));
    try {
        sheet_->PlanilhaAtiva().AlterarPrimeiraLinha(quint8(index));
        // The grid shows the sheet's new dataset.
        auto *grid = static_cast<QTableView *>(pgcPlanilhas->widget(sheet_->activeIndex));
        static_cast<db::DatasetModel *>(grid->model())->setDataset(&sheet_->PlanilhaAtiva().dataset());
        PreencheComboColunas();
    } catch (const std::exception &e) {
        TfrmRyProcessLoader::HideLoader();
        filling_ = true;
        cbxPrimeiraLinha->setCurrentIndex(sheet_->PlanilhaAtiva().primeiraLinha());
        filling_ = false;
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    TfrmRyProcessLoader::HideLoader();
}

void TfrmInventarioImportacaoPlanilha::SelecionaColuna(int role, int entry)
{
    stock::TRyLoadFromSpreedsheetColumnIndex &columns = activeColumns();
    int position = role == 2 ? entry : entry + 1;
    if (role == 2 && entry <= 0)
        position = -1;
    int *chosen[] = {&columns.code, &columns.quantity, &columns.cost};
    QComboBox *boxes[] = {cbxColunaCodigo, cbxColunaQuantidade, cbxColunaCusto};
    for (int other = 0; other < 3; ++other) {
        if (other == role || position == -1 || *chosen[other] != position)
            continue;
        const QString name = sheet_->PlanilhaAtiva().dataset().Fields(position).DisplayLabel();
        MensagemSistema(QStringLiteral("A coluna \"%1\" já está selecionada para \"%2\"!")
                            .arg(name, stock::TRyImportacaoPlanilhaContagem::RoleName(other)),
                        QStringLiteral("E"));
        filling_ = true;
        const int kept = *chosen[role];
        if (role == 2)
            boxes[role]->setCurrentIndex(kept > 0 ? kept : 0);
        else
            boxes[role]->setCurrentIndex(kept > 0 ? kept - 1 : 0);
        filling_ = false;
        return;
    }
    *chosen[role] = position;
    if (QWidget *grid = pgcPlanilhas->widget(sheet_->activeIndex))
        grid->update();
}

void TfrmInventarioImportacaoPlanilha::cbxCampoProdutoChange(int index)
{
    if (index != 1)
        return;
    const QString flag = db_.scalar(QStringLiteral("SELECT MAX(HAB_CAD_DUP_EAN) FROM CE_PARAMETRO")).toString();
    if (flag != QLatin1String("S"))
        return;
    if (!ConfirmacaoSistema(
            QStringLiteral("O parâmetro \"236. Permite cadastro de produtos com mesmo código EAN\" "
                           "está ativo. Localizar os produtos pelo código EAN pode gerar "
                           "problemas.\n\nDeseja usar o código EAN mesmo assim?"),
            QStringLiteral("N")))
        cbxCampoProduto->setCurrentIndex(0);
}

bool TfrmInventarioImportacaoPlanilha::Executa(db::Database &db, int branch,
                                               QList<stock::ItemContagem> &items,
                                               const QDate &entryDate, QWidget *parent)
{
    TfrmInventarioImportacaoPlanilha wizard(db, branch, entryDate, items, parent);
    return wizard.exec() == QDialog::Accepted;
}

} // namespace tarvo::inventory
