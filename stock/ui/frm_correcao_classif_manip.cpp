#include "stock/ui/frm_correcao_classif_manip.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

enum Coluna { ColCodigo, ColDescricao, ColUnid, ColQuantidade };

QString formataQuantidade(double value)
{
    return formatFloat(QStringLiteral("#,0.000;-#,0.000"), value);
}

// "1.234,5", "-5000" and "12.5" all read as typed; anything else is 0, which the posting check
// refuses.
double leQuantidade(const QString &text)
{
    return ValorDigitado(text).value_or(0);
}

QString formataMomento(const QDateTime &when)
{
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QTableWidget *criaGrade(QWidget *parent, const QString &name)
{
    auto *grid = new QTableWidget(0, 4, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                     QStringLiteral("Unid"), QStringLiteral("Quantidade")});
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(ColDescricao, QHeaderView::Stretch);
    return grid;
}

QLineEdit *criaLeitura(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TfrmCorrecaoClassifManip::TfrmCorrecaoClassifManip(db::Database *db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmCorrecaoClassifManip"));
    setWindowTitle(Caption());
    // No border icons: the window is left through Salvar, Cancelar or Excluir.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    montaTela();
}

TfrmCorrecaoClassifManip::~TfrmCorrecaoClassifManip()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCorrecaoClassifManip"), this);
}

QString TfrmCorrecaoClassifManip::Caption()
{
    return QStringLiteral(
        ":: Correção de Outras Movimentações Internas - SPED Fiscal - Registro K270 ::");
}

void TfrmCorrecaoClassifManip::montaTela()
{
    tlbButton->insertAction(actAjuda, actSalvar);
    tlbButton->insertAction(actAjuda, actCancelar);
    tlbButton->insertAction(actAjuda, actExcluir);
    tlbButton->adjustSize();
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    connect(actExcluir, &QAction::triggered, this, [this] { actExcluirExecute(); });

    grpPeriodo = new QGroupBox(QStringLiteral("Período de Escrituração - K270"), body());
    grpPeriodo->setObjectName(QStringLiteral("grpPeriodo"));
    edtMes = new QLineEdit(grpPeriodo);
    edtMes->setObjectName(QStringLiteral("edtMes"));
    edtMes->setMaxLength(2);
    edtMes->setValidator(new QIntValidator(0, 99, edtMes));
    edtAno = new QLineEdit(grpPeriodo);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    edtAno->setMaxLength(4);
    edtAno->setValidator(new QIntValidator(0, 9999, edtAno));
    auto *periodo = new QHBoxLayout(grpPeriodo);
    periodo->addWidget(new QLabel(QStringLiteral("Mês"), grpPeriodo));
    periodo->addWidget(edtMes);
    periodo->addWidget(new QLabel(QStringLiteral("Ano"), grpPeriodo));
    periodo->addWidget(edtAno);
    periodo->addStretch(1);

    const auto grupoItens = [this](const QString &caption, const QString &name, QTableWidget *&grid,
                                   QPushButton *&add, QPushButton *&remove) {
        auto *group = new QGroupBox(caption, body());
        group->setObjectName(name);
        grid = criaGrade(group, name == QLatin1String("grpNegativos")
                                    ? QStringLiteral("grdNegativos")
                                    : QStringLiteral("grdPositivos"));
        add = new QPushButton(QStringLiteral("Adicionar"), group);
        remove = new QPushButton(QStringLiteral("Remover"), group);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch(1);
        auto *layout = new QVBoxLayout(group);
        layout->addLayout(buttons);
        layout->addWidget(grid, 1);
        return group;
    };
    grpNegativos =
        grupoItens(QStringLiteral("Itens Negativados (Origem) Corrigidos - K270"),
                   QStringLiteral("grpNegativos"), grdNegativos, btnAdicionarNeg, btnRemoverNeg);
    btnAdicionarNeg->setObjectName(QStringLiteral("btnAdicionarNeg"));
    btnRemoverNeg->setObjectName(QStringLiteral("btnRemoverNeg"));
    grpPositivos =
        grupoItens(QStringLiteral("Insumos Positivados (Destino) Corrigidos - K275"),
                   QStringLiteral("grpPositivos"), grdPositivos, btnAdicionarPos, btnRemoverPos);
    btnAdicionarPos->setObjectName(QStringLiteral("btnAdicionarPos"));
    btnRemoverPos->setObjectName(QStringLiteral("btnRemoverPos"));
    // A typed quantity is shown back in the grid's format.
    for (QTableWidget *grid : {grdNegativos, grdPositivos}) {
        connect(grid, &QTableWidget::itemChanged, this, [grid](QTableWidgetItem *item) {
            if (item->column() != ColQuantidade)
                return;
            const QSignalBlocker block(grid);
            item->setText(formataQuantidade(leQuantidade(item->text())));
        });
    }
    connect(btnAdicionarNeg, &QPushButton::clicked, this, [this] { actAdicionarItemNegExecute(); });
    connect(btnRemoverNeg, &QPushButton::clicked, this, [this] { actRemoverItemNegExecute(); });
    connect(btnAdicionarPos, &QPushButton::clicked, this, [this] { actAdicionarItemPosExecute(); });
    connect(btnRemoverPos, &QPushButton::clicked, this, [this] { actRemoverItemPosExecute(); });

    const auto grupoCarimbo = [this](const QString &caption, QLineEdit *user, QLineEdit *when) {
        auto *group = new QGroupBox(caption, body());
        auto *layout = new QHBoxLayout(group);
        layout->addWidget(user, 1);
        layout->addWidget(when);
        return group;
    };
    edtUsuarioCad = criaLeitura(body(), QStringLiteral("edtUsuarioCad"));
    edtDataHoraCad = criaLeitura(body(), QStringLiteral("edtDataHoraCad"));
    edtUsuarioAlt = criaLeitura(body(), QStringLiteral("edtUsuarioAlt"));
    edtDataHoraAlt = criaLeitura(body(), QStringLiteral("edtDataHoraAlt"));
    auto *carimbos = new QHBoxLayout;
    carimbos->addWidget(grupoCarimbo(QStringLiteral("Cadastro"), edtUsuarioCad, edtDataHoraCad));
    carimbos->addWidget(grupoCarimbo(QStringLiteral("Alteração"), edtUsuarioAlt, edtDataHoraAlt));

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(grpPeriodo);
    layout->addWidget(grpNegativos, 1);
    layout->addWidget(grpPositivos, 1);
    layout->addLayout(carimbos);
    resize(720, 560);
}

bool TfrmCorrecaoClassifManip::CarregaCorrecao(int company, int branch, int control)
{
    db::Database &db = db_ ? *db_ : db::TRyApplicationContext::ADOConnection();
    try {
        correcao_ = stock::CarregaCorrecao(db, company, branch, control);
        produtosNegativos_ = ProdutosNegativosControle(db, company, control);
        produtosPositivos_ = ProdutosPositivosControle(db, company, control);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return false;
    }
    existente_ = !correcao_.nova();
    mostraCorrecao();
    return true;
}

void TfrmCorrecaoClassifManip::Executa(int company, int branch, int control, QWidget *parent)
{
    QPointer<TfrmCorrecaoClassifManip> form =
        ui::instanciaUnica<TfrmCorrecaoClassifManip>(QStringLiteral("TfrmCorrecaoClassifManip"));
    if (!form) {
        form = new TfrmCorrecaoClassifManip(nullptr, parent);
        ui::registraInstanciaUnica(QStringLiteral("TfrmCorrecaoClassifManip"), form);
    }
    if (!form->CarregaCorrecao(company, branch, control)) {
        form->saindo_ = true;
        form->close();
        return;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (form)
        loop.exec();
}

void TfrmCorrecaoClassifManip::mostraCorrecao()
{
    edtMes->setText(correcao_.mes ? QString::number(*correcao_.mes) : QString());
    edtAno->setText(correcao_.ano ? QString::number(*correcao_.ano) : QString());
    edtUsuarioCad->setText(correcao_.usuarioCad);
    edtDataHoraCad->setText(formataMomento(correcao_.dataHoraCad));
    edtUsuarioAlt->setText(correcao_.usuarioAlt);
    edtDataHoraAlt->setText(formataMomento(correcao_.dataHoraAlt));
    mostraItens(grdNegativos, correcao_.negativos);
    mostraItens(grdPositivos, correcao_.positivos);
    actExcluir->setEnabled(existente_);
}

void TfrmCorrecaoClassifManip::mostraItens(QTableWidget *grid, const QList<ItemCorrecao> &items)
{
    grid->setRowCount(0);
    for (const ItemCorrecao &item : items)
        adicionaLinha(grid, item);
}

void TfrmCorrecaoClassifManip::adicionaLinha(QTableWidget *grid, const ItemCorrecao &item)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    const auto fixo = [](const QString &text) {
        auto *cell = new QTableWidgetItem(text);
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        return cell;
    };
    QTableWidgetItem *code = fixo(QString::number(item.codProd));
    code->setData(Qt::UserRole, item.codProd);
    code->setData(Qt::UserRole + 1, item.codProdNeg);
    grid->setItem(row, ColCodigo, code);
    grid->setItem(row, ColDescricao, fixo(item.descricao));
    grid->setItem(row, ColUnid, fixo(item.unid));
    auto *quantity = new QTableWidgetItem(formataQuantidade(item.qtdCorrigida));
    quantity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, ColQuantidade, quantity);
}

QList<ItemCorrecao> TfrmCorrecaoClassifManip::leItens(QTableWidget *grid) const
{
    QList<ItemCorrecao> items;
    for (int row = 0; row < grid->rowCount(); ++row) {
        ItemCorrecao item;
        item.codProd = grid->item(row, ColCodigo)->data(Qt::UserRole).toInt();
        item.codProdNeg = grid->item(row, ColCodigo)->data(Qt::UserRole + 1).toInt();
        item.descricao = grid->item(row, ColDescricao)->text();
        item.unid = grid->item(row, ColUnid)->text();
        item.qtdCorrigida = leQuantidade(grid->item(row, ColQuantidade)->text());
        items << item;
    }
    return items;
}

CorrecaoClassificacao TfrmCorrecaoClassifManip::leTela() const
{
    CorrecaoClassificacao c = correcao_;
    const auto numero = [](const QLineEdit *edit) -> std::optional<int> {
        const QString text = edit->text().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? value : 0; // 0 is refused as an invalid month or year
    };
    c.mes = numero(edtMes);
    c.ano = numero(edtAno);
    c.negativos = leItens(grdNegativos);
    c.positivos = leItens(grdPositivos);
    return c;
}

QString TfrmCorrecaoClassifManip::nomeUsuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name.trimmed();
}

int TfrmCorrecaoClassifManip::pesquisa()
{
    if (pesquisaProduto)
        return pesquisaProduto(correcao_.codDiv);
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    if (!lookup) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return 0;
    }
    escolhido_ = 0;
    lookup->setProperty("Filial", correcao_.codDiv);
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhido(int)));
    lookup->setParent(nullptr);
    lookup->hide();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        lookup->move(screen->availableGeometry().center() - lookup->rect().center());
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(lookup, &QObject::destroyed, &loop, &QEventLoop::quit);
    lookup->show();
    loop.exec();
    return escolhido_;
}

void TfrmCorrecaoClassifManip::produtoEscolhido(int codProd)
{
    escolhido_ = codProd;
}

void TfrmCorrecaoClassifManip::FormShow()
{
    edtMes->setFocus();
}

void TfrmCorrecaoClassifManip::actAdicionarItemNegExecute()
{
    const int code = pesquisa();
    if (code <= 0)
        return;
    try {
        VerificaProdutoOrigem(produtosNegativos_, code);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    ItemCorrecao item;
    item.codProd = code;
    try {
        PreencheDescricaoItem(db_ ? *db_ : db::TRyApplicationContext::ADOConnection(),
                              correcao_.codEmp, item, true);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    adicionaLinha(grdNegativos, item);
    grdNegativos->setCurrentCell(grdNegativos->rowCount() - 1, ColQuantidade);
    grdNegativos->setFocus();
}

void TfrmCorrecaoClassifManip::actAdicionarItemPosExecute()
{
    const int row = grdNegativos->currentRow() >= 0 ? grdNegativos->currentRow() : 0;
    const int origin = grdNegativos->rowCount() > 0
                           ? grdNegativos->item(row, ColCodigo)->data(Qt::UserRole).toInt()
                           : 0;
    if (origin <= 0) {
        MensagemSistema(QStringLiteral("Necessário informar o item negativado (origem) do item "
                                       "positivado (destino)!"),
                        QStringLiteral("I"));
        grdNegativos->setFocus();
        return;
    }
    const int code = pesquisa();
    if (code <= 0)
        return;
    ItemCorrecao item;
    try {
        VerificaProdutoDestino(produtosPositivos_, code);
        CorrecaoClassificacao current = correcao_;
        current.negativos = leItens(grdNegativos);
        item = NovoItemDestino(current, origin, code);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    try {
        PreencheDescricaoItem(db_ ? *db_ : db::TRyApplicationContext::ADOConnection(),
                              correcao_.codEmp, item, false);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    adicionaLinha(grdPositivos, item);
    grdPositivos->setCurrentCell(grdPositivos->rowCount() - 1, ColQuantidade);
    grdPositivos->setFocus();
}

void TfrmCorrecaoClassifManip::actRemoverItemNegExecute()
{
    if (grdNegativos->currentRow() >= 0)
        grdNegativos->removeRow(grdNegativos->currentRow());
}

void TfrmCorrecaoClassifManip::actRemoverItemPosExecute()
{
    if (grdPositivos->currentRow() >= 0)
        grdPositivos->removeRow(grdPositivos->currentRow());
}

void TfrmCorrecaoClassifManip::actSalvarExecute()
{
    db::Database &db = db_ ? *db_ : db::TRyApplicationContext::ADOConnection();
    // A quantity being typed ends before the rows are read.
    // (moving the current cell commits an open editor).
    for (QTableWidget *grid : {grdNegativos, grdPositivos}) {
        const int row = grid->currentRow();
        const int column = grid->currentColumn();
        grid->setCurrentItem(nullptr);
        if (row >= 0)
            grid->setCurrentCell(row, column);
    }
    CorrecaoClassificacao c = leTela();
    const int serverYear = db.serverDateTime().date().year();
    if (const auto refused = ValidaCorrecao(c, serverYear)) {
        MensagemSistema(refused->texto, QStringLiteral("I"));
        switch (refused->campo) {
        case CampoCorrecao::Mes:
            edtMes->setFocus();
            break;
        case CampoCorrecao::Ano:
            edtAno->setFocus();
            break;
        case CampoCorrecao::ItensNegativos:
            grdNegativos->setFocus();
            break;
        case CampoCorrecao::ItensPositivos:
            grdPositivos->setFocus();
            break;
        case CampoCorrecao::Nenhum:
            break;
        }
        return;
    }
    try {
        SalvaCorrecao(db, c, nomeUsuario());
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    correcao_ = c;
    fecha();
}

void TfrmCorrecaoClassifManip::actCancelarExecute()
{
    fecha();
}

void TfrmCorrecaoClassifManip::actExcluirExecute()
{
    if (!existente_)
        return;
    if (!ConfirmacaoSistema(nomeUsuario() +
                                QStringLiteral(", deseja realmente excluir este registro?"),
                            QStringLiteral("N")))
        return;
    try {
        ExcluiCorrecao(db_ ? *db_ : db::TRyApplicationContext::ADOConnection(), correcao_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    fecha();
}

void TfrmCorrecaoClassifManip::actFecharExecute()
{
    MensagemSistema(QStringLiteral("Necessário utilizar o botão de SALVAR, CANCELAR ou EXCLUIR!"),
                    QStringLiteral("I"));
}

void TfrmCorrecaoClassifManip::fecha()
{
    saindo_ = true;
    close();
}

void TfrmCorrecaoClassifManip::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    FormShow();
}

void TfrmCorrecaoClassifManip::closeEvent(QCloseEvent *event)
{
    if (!saindo_) {
        event->ignore();
        actFecharExecute();
        return;
    }
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCorrecaoClassifManip"), this);
    TfrmTempNewForm::closeEvent(event);
}

} // namespace tarvo::stock
