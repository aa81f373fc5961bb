#include "inventory/ui/frm_principal_inventario.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/ui/enter_moves_focus.h"
#include "inventory/ui/frm_loca_inv.h"
#include "inventory/ui/frm_pesq_arq_txt.h"
#include "inventory/ui/rel_inventario_coletor.h"
#include "nfe/small_data_modules.h"

#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::inventory {

namespace {

QPushButton *botao(QWidget *parent, const QString &name, const QString &text,
                   const QString &hint = {})
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QTableView *grade(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    auto *g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

// "Itens do Inventário" draws in red a row whose counted quantity is not the stock now.
class CorDivergentes : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole) {
            const auto valor = [&](int column) {
                return QIdentityProxyModel::data(index.siblingAtColumn(column), Qt::EditRole)
                    .toDouble();
            };
            if (valor(3) != valor(4))
                return QColor(Qt::red);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// "Alterações para a efetivação do estoque" draws in blue the rows chosen and not yet applied.
class CorAAtualizar : public db::DatasetModel {
public:
    using db::DatasetModel::DatasetModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole && index.isValid() && dataset()->Active()) {
            const db::Field *flag = dataset()->FindField(u"InvFlg"_s);
            if (flag && dataset()->valueAt(index.row(), *flag).toString().trimmed() == u"3"_s)
                return QColor(Qt::blue);
        }
        return db::DatasetModel::data(index, role);
    }
};

} // namespace

TfrmPrinc::TfrmPrinc(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), company_(db::currentCompany()),
      dm_(nfe::CriaModuloDados(u"TdmUSInventario"_s, db))
{
    setObjectName(u"frmPrinc"_s);
    setWindowTitle(u":: Gerenciamento de Inventários ::"_s);
    auto *layout = new QVBoxLayout(this);
    buildHeader();
    buildLists();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, company_, user.userCode), false, cbxFilial);
    (void)layout;
    limpaCampos();
    entra(Estado::Ocioso);
}

TfrmPrinc::~TfrmPrinc() { db::releaseDatasetModels(*this); }

void TfrmPrinc::buildHeader()
{
    auto *box = new QGroupBox(this);
    auto *g = new QGridLayout(box);
    dtpData = new QDateEdit(box);
    dtpData->setObjectName(u"dtpData"_s);
    dtpData->setCalendarPopup(true);
    dtpData->setDisplayFormat(u"dd/MM/yyyy"_s);
    edtNome = new QLineEdit(box);
    edtNome->setObjectName(u"edtNome"_s);
    edtNome->setMaxLength(100);
    edtID = new QLineEdit(box);
    edtID->setObjectName(u"edtID"_s);
    edtID->setReadOnly(true);
    edtResponsavel = new QLineEdit(box);
    edtResponsavel->setObjectName(u"edtResponsavel"_s);
    edtOperador = new QLineEdit(box);
    edtOperador->setObjectName(u"edtOperador"_s);
    for (QLineEdit *e : {edtNome, edtResponsavel, edtOperador})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    cbxFilial = new QComboBox(box);
    cbxFilial->setObjectName(u"cbxFilial"_s);
    const QList<std::pair<QString, QWidget *>> campos{
        {u"Data"_s, dtpData},         {u"Nome"_s, edtNome},         {u"ID"_s, edtID},
        {u"Responsável"_s, edtResponsavel}, {u"Operador"_s, edtOperador}, {u"Filial"_s, cbxFilial}};
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(campos[i].first, box), i / 3 * 2, i % 3);
        g->addWidget(campos[i].second, i / 3 * 2 + 1, i % 3);
    }
    EnterMovesFocus(dtpData, edtNome);
    connect(edtNome, &QLineEdit::returnPressed, edtResponsavel, qOverload<>(&QWidget::setFocus));
    connect(edtID, &QLineEdit::returnPressed, edtResponsavel, qOverload<>(&QWidget::setFocus));
    connect(edtResponsavel, &QLineEdit::returnPressed, edtOperador,
            qOverload<>(&QWidget::setFocus));

    auto *buttons = new QHBoxLayout;
    btnNovo = botao(this, u"btnNovo"_s, u"&Novo"_s);
    btnLocalizar = botao(this, u"btnLocalizar"_s, u"&Localizar"_s);
    btnAlterar = botao(this, u"btnAlterar"_s, u"&Alterar"_s);
    btnExcluir = botao(this, u"btnExcluir"_s, u"&Excluir"_s);
    btnSalvar = botao(this, u"btnSalvar"_s, u"&Salvar"_s);
    btnCancelar = botao(this, u"btnCancelar"_s, u"&Cancelar"_s);
    btnImp = botao(this, u"btnImp"_s, u"&Imprimir"_s);
    btnAjuda = botao(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnSair = botao(this, u"btnSair"_s, u"&Sair"_s);
    for (QPushButton *b : {btnNovo, btnLocalizar, btnAlterar, btnExcluir, btnSalvar, btnCancelar,
                           btnImp, btnAjuda, btnSair})
        buttons->addWidget(b);
    auto *top = static_cast<QVBoxLayout *>(layout());
    top->addLayout(buttons);
    top->addWidget(box);

    const auto on = [this](QPushButton *b, void (TfrmPrinc::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    };
    on(btnNovo, &TfrmPrinc::btnNovoClick);
    on(btnLocalizar, &TfrmPrinc::btnLocalizarClick);
    on(btnAlterar, &TfrmPrinc::btnAlterarClick);
    on(btnExcluir, &TfrmPrinc::btnExcluirClick);
    on(btnSalvar, &TfrmPrinc::btnSalvarClick);
    on(btnCancelar, &TfrmPrinc::btnCancelarClick);
    connect(btnImp, &QPushButton::clicked, this, [this] {
        ui::guarded([this] { ImprimeInventarioColetor(db_, company_, invId_, filial(), this); });
    });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmPrinc::buildLists()
{
    db::Dataset &inv = dm_->Dataset(u"cliInv"_s);
    db::Dataset &efe = dm_->Dataset(u"cliEfeEtq"_s);
    modelInv_ = new db::DatasetModel(&inv, this);
    modelInv_->setColumns({{u"InvCodBar"_s, u"Código de Barras"_s},
                           {u"Cod_Prod"_s, u"Cód. Interno"_s},
                           {u"Descricao"_s, u"Descrição"_s},
                           {u"Estoque"_s, u"Qtd. Atual"_s},
                           {u"TotInvQtd"_s, u"Qtd. Inv."_s}});
    modelEfe_ = new CorAAtualizar(&efe, this);
    modelEfe_->setColumns({{u"ProCodBar"_s, u"Código de Barras"_s},
                           {u"Cod_Prod"_s, u"Cód. Interno"_s},
                           {u"Descricao"_s, u"Descrição"_s},
                           {u"InvEtq"_s, u"Qtd. Anterior"_s},
                           {u"TotInvQtd"_s, u"Qtd. Inv."_s}});
    modelInv_->setReadOnly(true);
    modelEfe_->setReadOnly(true);
    auto *cores = new CorDivergentes(this);
    cores->setSourceModel(modelInv_);
    dbgInv = grade(this, u"dbgInv"_s, cores);
    dbgEfeEtq = grade(this, u"dbgEfeEtq"_s, modelEfe_);

    btnCarArqTxt = botao(this, u"btnCarArqTxt"_s, u"Carregar Arquivo Texto"_s);
    btnAtuIteInv = botao(this, u"btnAtuIteInv"_s, u"Atualizar"_s,
                         u"Atualiza Ítens do inventário não encontrado"_s);
    btnBUm = botao(this, u"btnBUm"_s, u"↓"_s, u"Inclui um ítem na gride para efetivação de estoque"_s);
    btnCUm = botao(this, u"btnCUm"_s, u"↑"_s, u"Exclui um ítem na gride para efetivação de estoque"_s);
    btnBTodos = botao(this, u"btnBTodos"_s, u"⇊"_s,
                      u"Inclui todos os ítens na gride para efetivação de estoque"_s);
    btnCTodos = botao(this, u"btnCTodos"_s, u"⇈"_s,
                      u"Exclui todos os ítens na gride para efetivação de estoque"_s);
    auto *top = static_cast<QVBoxLayout *>(layout());
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(btnCarArqTxt);
    fileRow->addWidget(btnAtuIteInv);
    fileRow->addStretch(1);
    top->addLayout(fileRow);
    top->addWidget(new QLabel(u"Itens do Inventário"_s, this));
    top->addWidget(dbgInv, 1);
    auto *moves = new QHBoxLayout;
    moves->addStretch(1);
    for (QPushButton *b : {btnBUm, btnCUm, btnBTodos, btnCTodos})
        moves->addWidget(b);
    moves->addStretch(1);
    top->addLayout(moves);
    top->addWidget(new QLabel(u"Alterações para a efetivação do estoque"_s, this));
    top->addWidget(dbgEfeEtq, 1);

    connect(edtOperador, &QLineEdit::returnPressed, btnCarArqTxt,
            qOverload<>(&QWidget::setFocus));
    connect(btnCarArqTxt, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCarArqTxtClick(); }); });
    connect(btnAtuIteInv, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAtuIteInvClick(); }); });
    const QList<std::pair<QPushButton *, QString>> kinds{
        {btnBUm, u"BUm"_s}, {btnCUm, u"CUm"_s}, {btnBTodos, u"BTodos"_s}, {btnCTodos, u"CTodos"_s}};
    for (const auto &[b, kind] : kinds)
        connect(b, &QPushButton::clicked, this,
                [this, kind = kind] { ui::guarded([&] { move(kind); }); });
}

int TfrmPrinc::filial() const { return cbxFilial->currentData().toInt(); }

void TfrmPrinc::entra(Estado estado, bool arquivoCarregado)
{
    const bool novo = estado == Estado::Novo, alt = estado == Estado::Alteracao;
    const bool visto = estado == Estado::Localizado || estado == Estado::Salvo;
    for (QPushButton *b : {btnNovo, btnLocalizar, btnSair})
        b->setEnabled(estado == Estado::Ocioso || visto);
    for (QPushButton *b : {btnImp, btnAlterar, btnExcluir})
        b->setEnabled(visto);
    for (QPushButton *b : {btnSalvar, btnCancelar, btnCarArqTxt})
        b->setEnabled(novo || alt);
    for (QPushButton *b : {btnBUm, btnCUm, btnBTodos, btnCTodos})
        b->setEnabled(alt || (novo && arquivoCarregado));
    btnAtuIteInv->setEnabled(alt || (novo && arquivoCarregado));
    dtpData->setEnabled(novo);
    cbxFilial->setEnabled(novo);
    for (QLineEdit *e : {edtNome, edtID, edtResponsavel, edtOperador})
        e->setEnabled(novo || alt);
    dbgInv->setEnabled(alt || visto || (novo && arquivoCarregado));
    dbgEfeEtq->setEnabled(dbgInv->isEnabled());
}

void TfrmPrinc::limpaCampos()
{
    dtpData->setDate(QDate::currentDate());
    for (QLineEdit *e : {edtNome, edtID, edtResponsavel, edtOperador})
        e->clear();
    fotografia_.clear();
}

void TfrmPrinc::abreListas()
{
    for (const QString &name : {u"cliInv"_s, u"cliEfeEtq"_s}) {
        db::Dataset &d = dm_->Dataset(name);
        d.Close();
        d.ParamByName(u"COD_EMP"_s).SetValue(company_);
        d.ParamByName(u"PCODFIL"_s).SetValue(filial());
        d.ParamByName(u"INVID"_s).SetValue(invId_);
        d.Open();
        for (const QString &quantidade : {u"Estoque"_s, u"InvEtq"_s, u"TotInvQtd"_s})
            for (int i = 0; i < d.FieldCount(); ++i)
                if (d.Fields(i).FieldName().compare(quantidade, Qt::CaseInsensitive) == 0)
                    d.Fields(i).SetDisplayFormat(u"#,##0.000"_s);
    }
}

void TfrmPrinc::fechaListas()
{
    dm_->Dataset(u"cliInv"_s).Close();
    dm_->Dataset(u"cliEfeEtq"_s).Close();
}

void TfrmPrinc::btnNovoClick()
{
    modo_ = Modo::Novo;
    cabecalhoGravado_ = false;
    cargaTentada_ = false;
    if (cbxFilial->count() > 0)
        cbxFilial->setCurrentIndex(0);
    entra(Estado::Novo);
    limpaCampos();
    dtpData->setFocus();
    invId_ = stock::ProximoIdInventario(db_);
    edtID->setText(QString::number(invId_));
    fechaListas();
}

bool TfrmPrinc::consiDadosGravar()
{
    const QList<std::pair<QLineEdit *, QString>> exigidos{
        {edtNome, u"Digite o nome do inventário"_s},
        {edtResponsavel, u"Digite o nome do responsável"_s},
        {edtOperador, u"Digite o nome do operador"_s}};
    for (const auto &[edit, message] : exigidos)
        if (edit->text().trimmed().isEmpty()) {
            TRyMessage::ShowInformation(message, u"Atenção"_s);
            edit->setFocus();
            return false;
        }
    return true;
}

void TfrmPrinc::btnCarArqTxtClick()
{
    if (!consiDadosGravar())
        return;
    if (modo_ == Modo::Novo && !cabecalhoGravado_) {
        invId_ = stock::InsertUS_Inventario(
            db_, company_,
            {0, filial(), edtNome->text(), dtpData->date(), edtResponsavel->text(),
             edtOperador->text()});
        cabecalhoGravado_ = true;
        edtID->setText(QString::number(invId_));
    }
    TfrmPesqArqTxt dialog(db_, company_, invId_, this);
    dialog.CodFilial = filial();
    dialog.exec();
    if (dialog.carregado()) {
        abreListas();
        entra(modo_ == Modo::Novo ? Estado::Novo : Estado::Alteracao, true);
    }
    cargaTentada_ = true;
}

void TfrmPrinc::move(const QString &kind)
{
    QString codigo;
    const bool um = kind.endsWith(u"Um"_s);
    if (um) {
        db::Dataset &d = dm_->Dataset(kind == u"BUm"_s ? u"cliInv"_s : u"cliEfeEtq"_s);
        if (!d.Active() || d.RecordCount() == 0)
            return;
        codigo = d.FieldByName(kind == u"BUm"_s ? u"InvCodBar"_s : u"ProCodBar"_s).AsString();
    }
    stock::AtualizaUS_ItensInventario(db_, invId_, kind, codigo);
    abreListas();
}

void TfrmPrinc::btnAtuIteInvClick()
{
    stock::AtualizaItensEncontrados(db_, company_, invId_);
    abreListas();
}

void TfrmPrinc::btnSalvarClick()
{
    if (!consiDadosGravar())
        return;
    if (modo_ == Modo::Novo) {
        if (!TRyMessage::Confirm(u"Confirma a efetivação dos ítens selecionados\n"
                                 "na grade Alterações para efetivação do estoque?"_s,
                                 true, u"Gravar Dados"_s))
            return;
    } else if (modo_ == Modo::Alteracao) {
        if (!TRyMessage::Confirm(u"Confirma a alteração dos dados?"_s, true, u"Alterar Dados"_s))
            return;
        stock::AlteraDadosInventario(db_, company_,
                                     {invId_, filial(), edtNome->text(), dtpData->date(),
                                      edtResponsavel->text(), edtOperador->text()});
    }
    const stock::EfetivacaoInventario e =
        stock::AtualizaEstoque(db_, company_, filial(), invId_, db::currentNickname());
    if (e.semItens)
        TRyMessage::ShowInformation(e.mensagem(), u"Confirmação cancelada"_s);
    else
        MensagemSistema(e.mensagem(), u"I"_s);
    modo_ = Modo::Nenhum;
    abreListas();
    entra(Estado::Salvo);
}

void TfrmPrinc::btnCancelarClick()
{
    if (modo_ == Modo::Novo) {
        if (!ConfirmacaoSistema(u"Deseja cancelar a inclusão de um novo inventário?"_s))
            return;
        if (cargaTentada_ && cabecalhoGravado_)
            stock::ExcluiUS_Inventario(db_, company_, invId_);
    } else if (modo_ == Modo::Alteracao) {
        if (!ConfirmacaoSistema(u"Deseja cancelar a alteração do inventário?"_s))
            return;
        stock::CanceAltUS_ItensInventario(db_, invId_, fotografia_);
    }
    modo_ = Modo::Nenhum;
    limpaCampos();
    fechaListas();
    entra(Estado::Ocioso);
}

void TfrmPrinc::btnLocalizarClick()
{
    fechaListas();
    dbgInv->setEnabled(false);
    dbgEfeEtq->setEnabled(false);
    TfrmLocaInv dialog(db_, company_, this);
    dialog.exec();
    if (dialog.escolhido() > 0) {
        carregaInventario(dialog.escolhido());
    } else {
        limpaCampos();
        entra(Estado::Ocioso);
    }
}

void TfrmPrinc::carregaInventario(int invId)
{
    const stock::CabecalhoInventario c = stock::LeUS_Inventario(db_, company_, invId);
    invId_ = c.id;
    dtpData->setDate(c.data);
    edtNome->setText(c.nome);
    edtID->setText(QString::number(c.id));
    edtResponsavel->setText(c.responsavel);
    edtOperador->setText(c.operador);
    const int index = cbxFilial->findData(c.filial);
    cbxFilial->setCurrentIndex(index);
    fotografia_ = stock::FotografaItensInventario(db_, invId_);
    abreListas();
    entra(Estado::Localizado);
}

void TfrmPrinc::btnAlterarClick()
{
    modo_ = Modo::Alteracao;
    cabecalhoGravado_ = true;
    entra(Estado::Alteracao);
}

void TfrmPrinc::btnExcluirClick()
{
    const QString recusa = u"Não é permitido excluir este inventário\n"
                           "Existe ítens no inventário que já foram atualizados."_s;
    if (stock::ConsProAtualizado(db_, invId_)) {
        TRyMessage::ShowError(recusa, u"Exclusão cancelada"_s);
        return;
    }
    if (TRyMessage::ShowMessageBox(u"Deseja realmente excluir este registro?"_s, 3, 2, 0,
                                   u"Excluir Registro"_s) != 6)
        return;
    if (!stock::ExcluiUS_Inventario(db_, company_, invId_)) {
        TRyMessage::ShowError(recusa, u"Exclusão cancelada"_s);
        return;
    }
    modo_ = Modo::Nenhum;
    fechaListas();
    limpaCampos();
    entra(Estado::Ocioso);
}

void TfrmPrinc::closeEvent(QCloseEvent *event)
{
    const QString texto =
        modo_ == Modo::Novo
            ? u"Click no botão Cancelar para cancelar a inclusão e fechar o Inventário!"_s
        : modo_ == Modo::Alteracao
            ? u"Click no botão Cancelar para cancelar a alteração e fechar o Inventário!"_s
            : QString();
    if (!texto.isEmpty()) {
        TRyMessage::ShowMessageBox(texto, 0, 0, 0, u"Atenção"_s);
        event->ignore();
        return;
    }
    fechaListas();
    event->accept();
}

} // namespace tarvo::inventory
