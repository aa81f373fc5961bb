/*
 * Shows and edits the visit route of one seller for one day. The seller combo and the active tab
 * form the key, and PesqClientes opens adoqryRotVisAjuste for it; the grids of all tabs share one
 * model over that dataset, so a change of tab means a new query. The signal handlers and
 * seguirAtual keep the visible grid and the dataset on the same row. Adding, removing and
 * reordering write through the route functions and then read the list again. These handlers run
 * inside protegido, which turns exceptions into messages.
 */
#include "commercial/ui/frm_rot_vis_ajuste.h"

#include "commercial/roteiro_visita.h"
#include "commercial/ui/frm_mov_atendimento.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/window_opener.h"
#include "sales/ui/f_con_cliente.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The position in the list is the stored number: the delegate saves it and RotaVisitaModel reads
// it back, so the order of these names cannot change without changing the meaning of the data.
const QStringList &tiposVisita()
{
    static const QStringList t{text("0 - Semanal"), text("1 - Quinzenal"), text("2 - Mensal")};
    return t;
}

// As above, by position: 0 is Par and 1 is Ímpar.
const QStringList &semanasParImpar()
{
    static const QStringList t{text("Par"), text("Ímpar")};
    return t;
}

// A handler that reports what it throws, as the window's actions do.
template <typename F> void protegido(F &&f)
{
    // Exceptions must not travel into Qt's event loop. An AbortError ends the handler without a
    // word; other standard exceptions are shown as an error message.
    try {
        f();
    } catch (const db::AbortError &) {
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// Choice lists in the kind-of-visit and even/odd columns.
class ListaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lists are kept by column number, which depends on the open dataset, so the window sets them
    // again at each model reset.
    void setLista(int column, const QStringList &items) { listas_[column] = items; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const auto it = listas_.find(index.column());
        if (it == listas_.end())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        for (int i = 0; i < it->size(); ++i)
            combo->addItem(it->at(i), i);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const QVariant v = index.data(Qt::EditRole);
            // A null value opens the combo with nothing chosen. Turned into a number it would be 0
            // and preselect the first name.
            combo->setCurrentIndex(v.isNull() ? -1 : v.toInt());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // The item's data is its number, so the field receives 1 and not "1 - Quinzenal". With
            // no choice a null is written, since 0 is a real value in both lists.
            model->setData(index, combo->currentIndex() < 0 ? QVariant() : combo->currentData());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QHash<int, QStringList> listas_;
};

} // namespace

// The route list as the grids show it: the kinds of visit and the even/odd weeks by their
// names, the positions in aqua; an edited row stays in edit until the row is left, so that a
// kind and its week can be changed together before the check runs.
class RotaVisitaModel : public QIdentityProxyModel {
public:
    RotaVisitaModel(db::DatasetModel *source, QObject *parent)
        : QIdentityProxyModel(parent), model_(source)
    {
        setSourceModel(source);
    }
    int coluna(const char *campo) const { return model_->columnOf(text(campo)); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // For display, the raw value is fetched through the edit role, because the names are
        // looked up by number and not by the source model's text.
        const QVariant v =
            QIdentityProxyModel::data(index, role == Qt::DisplayRole ? Qt::EditRole : role);
        if (role == Qt::BackgroundRole && index.column() == coluna("SEQ_ATEND"))
            return QColor(0, 255, 255);
        if (role == Qt::TextAlignmentRole && (index.column() == coluna("TIPO_VISITA") ||
                                              index.column() == coluna("SEMANA_PAR_IMPAR")))
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return v;
        const QStringList *lista = index.column() == coluna("TIPO_VISITA") ? &tiposVisita()
                                   : index.column() == coluna("SEMANA_PAR_IMPAR")
                                       ? &semanasParImpar()
                                       : nullptr;
        if (!lista)
            return QIdentityProxyModel::data(index, role);
        // Caught before toInt, which would turn an empty text into 0 and show the first name.
        if (v.isNull() || v.toString().isEmpty())
            return QString();
        const int i = v.toInt();
        // A 1 in TIPO_VISITA shows as "1 - Quinzenal"; a number outside the list, such as 7, is
        // shown as it is instead of being hidden.
        return i >= 0 && i < lista->size() ? lista->at(i) : v.toString();
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        db::Dataset *d = model_->dataset();
        if (role == Qt::EditRole && d && (flags(index) & Qt::ItemIsEditable)) {
            // A value goes to the dataset's current row, so the edited row has to become current
            // first. If the dataset refuses to leave its present row, the change is turned down.
            if (index.row() != model_->currentRow() && !model_->setCurrentRow(index.row()))
                return false;
            // A row already in insert or edit is left in that state, so a second changed cell
            // joins the same edit.
            if (d->State() == db::DatasetState::Browse)
                d->Edit();
        }
        return QIdentityProxyModel::setData(index, value, role);
    }

private:
    db::DatasetModel *model_;
};

TfrmRotVisAjuste::TfrmRotVisAjuste(QWidget *parent)
    : TfrmRotVisAjuste(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRotVisAjuste::TfrmRotVisAjuste(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), adoqryRotVisAjuste(db), db_(db)
{
    setObjectName(text("TfrmRotVisAjuste"));
    setWindowTitle(Caption());
    // Prepared before monta, which builds the models on this dataset.
    PreparaListaRoteiro(adoqryRotVisAjuste);
    monta();
    ui::registraInstanciaUnica(QStringLiteral("TfrmRotVisAjuste"), this);
}

TfrmRotVisAjuste::~TfrmRotVisAjuste()
{
    // The models are children of the window, and Qt deletes children after the members are gone.
    // They must drop the dataset before it is destroyed.
    db::releaseDatasetModels(*this);
    // closeEvent does this too; here it covers a window that is deleted without being closed.
    ui::retiraInstanciaUnica(QStringLiteral("TfrmRotVisAjuste"), this);
}

QString TfrmRotVisAjuste::Caption()
{
    return text(" :: Roteiro de Visitas ::");
}

TfrmRotVisAjuste *TfrmRotVisAjuste::instance()
{
    return ui::instanciaUnica<TfrmRotVisAjuste>(QStringLiteral("TfrmRotVisAjuste"));
}

void TfrmRotVisAjuste::monta()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(8, 4, 8, 4);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(text("Vendedor"), body()));
    dblckVendedor = new QComboBox(body());
    dblckVendedor->setObjectName(text("dblckVendedor"));
    dblckVendedor->setMinimumWidth(260);
    topo->addWidget(dblckVendedor);
    topo->addSpacing(16);
    topo->addWidget(new QLabel(text("Cliente"), body()));
    btnPesqCli = new QToolButton(body());
    btnPesqCli->setObjectName(text("btnPesqCli"));
    btnPesqCli->setText(text("..."));
    btnPesqCli->setToolTip(text("Pesquisar cliente"));
    topo->addWidget(btnPesqCli);
    lblNomeCliente = new QLabel(body());
    lblNomeCliente->setObjectName(text("lblNomeCliente"));
    lblNomeCliente->setMinimumWidth(240);
    lblNomeCliente->setFrameShape(QFrame::StyledPanel);
    topo->addWidget(lblNomeCliente);
    topo->addStretch(1);
    layout->addLayout(topo);

    auto *botoes = new QHBoxLayout;
    const auto botao = [this, botoes](QPushButton *&b, const char *nome, const char *rotulo) {
        b = new QPushButton(text(rotulo), body());
        b->setObjectName(text(nome));
        botoes->addWidget(b);
    };
    botao(btnAdicCli, "btnAdicCli", "&Adicionar");
    botao(btnMov, "btnMov", "&Mover");
    botao(btnRem, "btnRem", "&Remover");
    botao(btnCimaUm, "btnCimaUm", "Acima");
    botao(btnBaixoUm, "btnBaixoUm", "Abaixo");
    botao(btnPedido, "btnPedido", "Pedido de Venda");
    botoes->addStretch(1);
    layout->addLayout(botoes);

    model_ = new db::DatasetModel(&adoqryRotVisAjuste, this);
    visao_ = new RotaVisitaModel(model_, this);
    auto *delegate = new ListaDelegate(this);
    pgcDia = new QTabWidget(body());
    pgcDia->setObjectName(text("pgcDia"));
    // One name for each page, by position: PaginasRoteiro may not hold more pages than there are
    // names here.
    static const char *const nomes[] = {"dbgrdSeg", "dbgrdTer", "dbgrdQua", "dbgrdQui", "dbgrdSex",
                                        "dbgrdSab", "dbgrdDom", "dbgrdTel", "dbgrdInt"};
    for (int i = 0; i < PaginasRoteiro().size(); ++i) {
        auto *grade = new QTableView(pgcDia);
        grade->setObjectName(text(nomes[i]));
        grade->setModel(visao_);
        grade->setItemDelegate(delegate);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setSelectionMode(QAbstractItemView::SingleSelection);
        grade->verticalHeader()->hide();
        grade->horizontalHeader()->setStretchLastSection(true);
        grade->verticalHeader()->setDefaultSectionSize(22);
        // Connected after setModel, because setting a model gives the view a new selection model.
        connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, grade](const QModelIndex &atual) {
                    // The grids of the hidden tabs share the model, and their selections can move
                    // as well. Only the visible grid may move the dataset.
                    if (grade != gradeAtiva() || !atual.isValid())
                        return;
                    // The dataset may refuse to leave a row, for example when an edit fails its
                    // check. The selection then goes back to the row that is still current.
                    if (!model_->setCurrentRow(atual.row()))
                        seguirAtual();
                });
        pgcDia->addTab(grade, PaginasRoteiro().at(i));
        grades << grade;
    }
    layout->addWidget(pgcDia, 1);
    // Opening the list resets the model and may renumber its columns, so lists and widths are
    // assigned again by field name. The reset also clears the grids' current row, which
    // seguirAtual restores at the end.
    connect(model_, &QAbstractItemModel::modelReset, this, [this, delegate] {
        delegate->setLista(visao_->coluna("TIPO_VISITA"), tiposVisita());
        delegate->setLista(visao_->coluna("SEMANA_PAR_IMPAR"), semanasParImpar());
        for (QTableView *g : std::as_const(grades)) {
            const auto largura = [g, this](const char *campo, int px) {
                const int c = visao_->coluna(campo);
                // A field that the list does not have gives a negative column and is skipped.
                if (c >= 0)
                    g->setColumnWidth(c, px);
            };
            largura("SEQ_ATEND", 45);
            largura("NOME_FANTASIA", 210);
            largura("ENDERECO", 230);
            largura("COMPLEMENTO", 110);
            largura("BAIRRO", 130);
            largura("CEP", 75);
            largura("UF", 35);
            largura("ATIVO", 45);
            largura("TIPO_VISITA", 110);
            largura("SEMANA_PAR_IMPAR", 70);
        }
        seguirAtual();
    });
    connect(model_, &db::DatasetModel::currentRowChanged, this, [this] { seguirAtual(); });

    auto *ajuda = new QGroupBox(text("Informações para preenchimento"), body());
    ajuda->setObjectName(text("grpInformacoes"));
    auto *ajudaLayout = new QVBoxLayout(ajuda);
    auto *lblMensal = new QLabel(
        text("Quando informado tipo de visita Mensal é necessário informar a semana da visita\n"
             "Ex.: Semana 3 (Visita ocorrerá na terceira semana do mês no dia da semana "
             "indicado no roteiro)"),
        ajuda);
    lblMensal->setObjectName(text("lblInfoMensal"));
    auto *lblQuinzenal =
        new QLabel(text("Quando informado tipo de visita Quinzenal, é necessário informar se as "
                        "visitas ocorrem nas \nsemanas de número par ou ímpar do ano"),
                   ajuda);
    lblQuinzenal->setObjectName(text("lblInfoQuinzenal"));
    ajudaLayout->addWidget(lblMensal);
    ajudaLayout->addWidget(lblQuinzenal);
    layout->addWidget(ajuda);

    // The activated signal comes only from the user's choice, so filling the combo in FormShow
    // does not start a query for each seller.
    connect(dblckVendedor, &QComboBox::activated, this,
            [this] { protegido([this] { PesqClientes(); }); });
    connect(pgcDia, &QTabWidget::currentChanged, this, [this] {
        // Until the window has been shown the combo is not filled, and FormShow runs the first
        // query itself.
        if (mostrada_)
            protegido([this] { PesqClientes(); });
    });
    connect(btnPesqCli, &QToolButton::clicked, this, [this] { btnPesqCliClick(); });
    connect(btnAdicCli, &QPushButton::clicked, this, [this] { btnAdicCliClick(); });
    connect(btnMov, &QPushButton::clicked, this, [this] { btnMovClick(); });
    connect(btnRem, &QPushButton::clicked, this, [this] { btnRemClick(); });
    connect(btnCimaUm, &QPushButton::clicked, this, [this] { btnCimaUmClick(); });
    connect(btnBaixoUm, &QPushButton::clicked, this, [this] { btnBaixoUmClick(); });
    connect(btnPedido, &QPushButton::clicked, this, [this] { btnPedidoClick(); });
}

QTableView *TfrmRotVisAjuste::gradeAtiva() const
{
    const int i = pgcDia->currentIndex();
    return i >= 0 && i < grades.size() ? grades.at(i) : nullptr;
}

void TfrmRotVisAjuste::seguirAtual()
{
    QTableView *g = gradeAtiva();
    const int row = model_->currentRow();
    // An empty list has no current row, and during a change the row may lie beyond what the view
    // holds.
    if (!g || row < 0 || row >= visao_->rowCount())
        return;
    const QModelIndex atual = g->currentIndex();
    // This ends the circle: selecting a row moves the dataset, whose signal calls this method
    // again, and by then both are on the same row.
    if (atual.isValid() && atual.row() == row)
        return;
    // The column the user was in is kept; a grid without a current cell reports -1, which becomes
    // column 0.
    g->setCurrentIndex(visao_->index(row, std::max(0, atual.column())));
}

void TfrmRotVisAjuste::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Only the first show fills the window. Being restored by the window system, or shown again
    // later, keeps the chosen seller and day.
    if (!event->spontaneous() && !mostrada_) {
        protegido([this] { FormShow(); });
        mostrada_ = true;
    }
}

void TfrmRotVisAjuste::closeEvent(QCloseEvent *event)
{
    // The move window works on this window and its list, so it is closed before the dataset is.
    if (frmMovAtendimento)
        frmMovAtendimento->close();
    adoqryRotVisAjuste.Close();
    ui::retiraInstanciaUnica(QStringLiteral("TfrmRotVisAjuste"), this);
    TfrmTempNewForm::closeEvent(event);
}

void TfrmRotVisAjuste::FormShow()
{
    const auto u = usuario();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), u.userCode);
    dblckVendedor->clear();
    for (const app::LookupItem &item : app::ComboVendedoresAtivos(db_, scope, false))
        dblckVendedor->addItem(item.text, item.code);
    // The first seller is chosen so that a route appears at once. With no sellers the index is -1,
    // VendedorEscolhido gives 0 and PesqClientes leaves the list closed.
    dblckVendedor->setCurrentIndex(dblckVendedor->count() > 0 ? 0 : -1);
    PesqClientes();
}

int TfrmRotVisAjuste::VendedorEscolhido() const
{
    // 0 means that no seller is chosen, and callers test for that before using the number.
    return dblckVendedor->currentIndex() < 0 ? 0 : dblckVendedor->currentData().toInt();
}

QString TfrmRotVisAjuste::DiaAtivo() const
{
    // The tab's index is used directly in DiasRoteiro, so that list must follow the order of
    // PaginasRoteiro, from which the tabs are made.
    const int i = pgcDia->currentIndex();
    return i >= 0 && i < DiasRoteiro().size() ? DiasRoteiro().at(i) : QString();
}

bool TfrmRotVisAjuste::VerifTabAtiva() const
{
    return adoqryRotVisAjuste.Active();
}

void TfrmRotVisAjuste::PesqClientes()
{
    // A closed list also switches off the row buttons, because each of them asks VerifTabAtiva
    // first.
    if (VendedorEscolhido() <= 0) {
        adoqryRotVisAjuste.Close();
        return;
    }
    AbreListaRoteiro(adoqryRotVisAjuste, db::currentCompany(), VendedorEscolhido(), DiaAtivo());
}

void TfrmRotVisAjuste::EscolheCliente(int codigo)
{
    // The choice outlives a change of tab or seller, so one customer can be added to several days
    // in turn. A code of 0 clears both the choice and its label.
    cliente_ = codigo;
    lblNomeCliente->setText(
        codigo > 0 ? app::NomeFantasiaCliente(db_, db::currentCompany(), codigo).value_or(QString())
                   : QString());
}

void TfrmRotVisAjuste::btnPesqCliClick()
{
    // The search is limited to one seller's customers, so it cannot start without a seller.
    if (VendedorEscolhido() <= 0) {
        MensagemSistema(text("Favor selecionar um vendedor!"), text("I"));
        return;
    }
    sales::TF_conCliente consulta(db_, this);
    // Only the chosen seller's customers (first, second or third seller).
    consulta.DefineVendedorCarteira(VendedorEscolhido());
    if (consulta.exec() == QDialog::Accepted && consulta.CodCli() > 0)
        EscolheCliente(consulta.CodCli());
}

void TfrmRotVisAjuste::btnAdicCliClick()
{
    if (!VerifTabAtiva() || cliente_ <= 0)
        return;
    protegido([this] {
        // Rows stay in edit until they are left, so a pending edit is settled before PesqClientes
        // opens the list again.
        adoqryRotVisAjuste.CheckBrowseMode();
        const int cliente = cliente_;
        switch (AdicionaClienteRoteiro(db_, db::currentCompany(), VendedorEscolhido(), cliente,
                                       DiaAtivo())) {
        // A refusal returns before the list is read again. The customer stays chosen here, so
        // another seller can be tried, while one already on the route is cleared.
        case ResultadoAdicao::NaoPertence:
            MensagemSistema(text("Este cliente não pertence a este vendedor!"), text("I"));
            return;
        case ResultadoAdicao::JaAdicionado:
            MensagemSistema(text("Este cliente já foi adicionado!"), text("I"));
            EscolheCliente(0);
            return;
        case ResultadoAdicao::Adicionado:
            break;
        }
        PesqClientes();
        // The list has just been opened again, so the added customer is looked up to become the
        // current row.
        adoqryRotVisAjuste.Locate(text("COD_CLI"), cliente);
    });
}

void TfrmRotVisAjuste::AjustaSeq(bool acima)
{
    if (!VerifTabAtiva())
        return;
    protegido([this, acima] {
        db::Dataset &d = adoqryRotVisAjuste;
        d.CheckBrowseMode();
        if (d.IsEmpty())
            return;
        const int atual = d.RecNo();
        // RecNo counts from 1. Moving row 1 up gives 0, and moving row 5 of 5 down gives 6; both
        // are outside the list and nothing happens.
        const int vizinho = acima ? atual - 1 : atual + 1;
        if (vizinho < 1 || vizinho > d.RecordCount())
            return;
        // Both rows are read before anything is written. Moving row 3 up takes esta from row 3,
        // steps to row 2 for outra and returns to row 3, so a failed exchange leaves the user on
        // the same row.
        const PosicaoRoteiro esta{d.FieldByName(text("COD_CLI")).AsInteger(),
                                  d.FieldByName(text("SEQ_ATEND")).AsInteger()};
        d.SetRecNo(vizinho);
        const PosicaoRoteiro outra{d.FieldByName(text("COD_CLI")).AsInteger(),
                                   d.FieldByName(text("SEQ_ATEND")).AsInteger()};
        d.SetRecNo(atual);
        TrocaSeqAtend(db_, db::currentCompany(), VendedorEscolhido(), DiaAtivo(), esta, outra);
        PesqClientes();
        // The cursor follows the customer and not the row number, so pressing the button again
        // moves the same customer one place further.
        d.Locate(text("COD_CLI"), esta.cliente);
    });
}

void TfrmRotVisAjuste::btnRemClick()
{
    db::Dataset &d = adoqryRotVisAjuste;
    // A row in insert or edit cannot be removed; the button does nothing until the edit is over.
    if (!VerifTabAtiva() || d.State() != db::DatasetState::Browse || d.IsEmpty())
        return;
    protegido([this, &d] {
        stbPainel1->setText(text("Excluir"));
        // The tabs are locked while the question is open, so the row read after the answer is
        // still the one the user was asked about.
        pgcDia->setEnabled(false);
        const bool sim = ConfirmacaoSistema(text("Deseja realmente excluir este registro?"));
        pgcDia->setEnabled(true);
        if (!sim) {
            stbPainel1->setText(text("Cancelado"));
            return;
        }
        // The visit belongs to the key along with seller and customer, since the same customer can
        // be on the route of more than one day.
        RemoveRoteiro(db_, db::currentCompany(), VendedorEscolhido(),
                      d.FieldByName(text("COD_CLI")).AsInteger(),
                      d.FieldByName(text("VISITA")).AsString());
        stbPainel1->setText(text("Excluido"));
        PesqClientes();
    });
}

void TfrmRotVisAjuste::btnMovClick()
{
    db::Dataset &d = adoqryRotVisAjuste;
    if (!VerifTabAtiva() || d.IsEmpty())
        return;
    protegido([this, &d] {
        // Settles a pending edit, so the values handed to the move window are no longer subject to
        // change.
        d.CheckBrowseMode();
        // The window is made only when there is none, and placed only then, so a position chosen
        // by the user is kept. Carrega runs on every click and gives it the current row.
        if (!frmMovAtendimento) {
            frmMovAtendimento = new TfrmMovAtendimento(db_, *this, this);
            frmMovAtendimento->move(mapToGlobal(QPoint(30, 30)));
        }
        frmMovAtendimento->Carrega(d.FieldByName(text("COD_CLI")).AsInteger(),
                                   d.FieldByName(text("NOME_FANTASIA")).AsString(),
                                   d.FieldByName(text("VISITA")).AsString().toUpper());
        frmMovAtendimento->show();
        frmMovAtendimento->raise();
    });
}

void TfrmRotVisAjuste::btnPedidoClick()
{
    db::Dataset &d = adoqryRotVisAjuste;
    // The order of the tests matters: the customer is read only once the list is known to be open
    // and not empty.
    if (!VerifTabAtiva() || d.IsEmpty() || d.FieldByName(text("COD_CLI")).AsInteger() <= 0)
        return;
    protegido([this, &d] {
        const auto u = usuario();
        // The right is asked of the catalogue row each time, not of the menu the user saw.
        if (!app::UsuarioTemAcessoItemMenu(db_, db::currentCompany(), u.userCode, 1, 2, 15,
                                           text("Vendas"), text("S"))) {
            MensagemSistema(
                u.name +
                    text(" você não possui acesso a rotina de Pedido - Atendimento ao Cliente."),
                text("I"));
            return;
        }
        // Recorded before the window is opened, so the entry exists even if no window comes back.
        app::GravaAuditoriaRotina(db_, u.name, text("Atendimento - Cliente"));
        const QString cliente = d.FieldByName(text("COD_CLI")).AsString();
        ui::ModoAbertura modo;
        modo.instancia = ui::ModoAbertura::Instancia::Unica;
        modo.top = 0;
        modo.left = 0;
        modo.largura = 1067;
        QWidget *pedido = ui::windowOpener().open(text("TF_orcamentos"), modo);
        if (!pedido)
            return;
        // The order list in its customer-service mode (a later window; the placeholder has none
        // of these controls).
        if (auto *pagina = pedido->findChild<QWidget *>(text("tbsAtendCli")))
            for (QWidget *w = pagina->parentWidget(); w; w = w->parentWidget())
                if (auto *abas = qobject_cast<QTabWidget *>(w)) {
                    // A page's direct parent is the stack inside the tab widget and not the tab
                    // widget itself, hence the climb. It stops at the nearest one, which is the
                    // one that holds the page.
                    abas->setCurrentWidget(pagina);
                    break;
                }
        if (auto *titulos = pedido->findChild<QWidget *>(text("tbTitulosCli")))
            titulos->setVisible(true);
        if (auto *ecli = pedido->findChild<QLineEdit *>(text("Ecli"))) {
            ecli->setText(cliente);
            // Setting text from code does not emit editingFinished; Qt does so only when the user
            // finishes typing. It is emitted by hand so that whatever the order window ties to it
            // runs for this customer.
            Q_EMIT ecli->editingFinished();
        }
    });
}

} // namespace tarvo::commercial
