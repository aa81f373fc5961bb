#include "invoicing/ui/frm_cli_prod_uni_com.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/ui/pesquisas_cadastro.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kLista =
    u"SELECT C.ID, C.COD_CLI, T.NOME_FANTASIA, UI.NOME AS USUARIO_INCLUSAO, C.DATA_INC,"
    " UA.NOME AS USUARIO_ALTERACAO, C.DATA_ALT FROM TCLIENTES_COM_NFE C"
    " JOIN TCLIENTES T ON T.COD_EMP = C.COD_EMP AND T.COD_CLI = C.COD_CLI"
    " LEFT JOIN TUSUARIOS UI ON UI.COD_EMPRESA = C.COD_EMP AND UI.COD_USER = C.USUARIO_INC"
    " LEFT JOIN TUSUARIOS UA ON UA.COD_EMPRESA = C.COD_EMP AND UA.COD_USER = C.USUARIO_ALT"
    " WHERE C.COD_EMP = ?"_s;

int codigoUsuarioUniCom()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

TfrmCliProdUniCom::TfrmCliProdUniCom(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsClientes(&db)
{
    setObjectName(u"frmCliProdUniCom"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Cliente - Nome Fantasia"_s);
    rdbOpc2->hide();
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsClientes.setSql(kLista + u" ORDER BY T.NOME_FANTASIA"_s);
    adodtsClientes.setParams({db::currentCompany()});
    setDataset(&adodtsClientes);
    model()->setColumns({{u"COD_CLI"_s, u"Código"_s},
                         {u"NOME_FANTASIA"_s, u"Cliente"_s},
                         {u"USUARIO_INCLUSAO"_s, u"Usuário Inclusão"_s},
                         {u"DATA_INC"_s, u"Data Inclusão"_s},
                         {u"USUARIO_ALTERACAO"_s, u"Usuário Alteração"_s},
                         {u"DATA_ALT"_s, u"Data Alteração"_s}});
    montaDetalhe();
    rebindAction(actNovo, &TfrmCliProdUniCom::actNovoExecute);
    rebindAction(actAlterar, &TfrmCliProdUniCom::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCliProdUniCom::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCliProdUniCom::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaClientesUniCom(ckbTodosRegistros->isChecked());
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        ui::guarded([this] {
            if (!editando())
                mostraCliente();
        });
    });
}

TfrmCliProdUniCom::~TfrmCliProdUniCom()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmCliProdUniCom::Caption()
{
    return u":: Unidade Comercial NFe - Cliente X Produtos ::"_s;
}

void TfrmCliProdUniCom::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grpCliente = new QGroupBox(u"Cliente"_s, tbsDetalhe);
    auto *linhaCliente = new QHBoxLayout(grpCliente);
    dbedtCodCli = new QLineEdit(grpCliente);
    dbedtCodCli->setObjectName(u"dbedtCodCli"_s);
    dbedtCodCli->setValidator(new QIntValidator(0, 999999999, dbedtCodCli));
    edtNomeCli = new QLineEdit(grpCliente);
    edtNomeCli->setObjectName(u"edtNomeCli"_s);
    edtNomeCli->setReadOnly(true);
    linhaCliente->addWidget(new QLabel(u"Código"_s, grpCliente));
    btnPesqCli = new QPushButton(u"..."_s, grpCliente);
    btnPesqCli->setObjectName(u"btnPesqCli"_s);
    btnPesqCli->setToolTip(u"Pesquisar cliente"_s);
    linhaCliente->addWidget(dbedtCodCli);
    linhaCliente->addWidget(btnPesqCli);
    linhaCliente->addWidget(edtNomeCli, 1);
    layout->addWidget(grpCliente);

    auto *grpProdutos = new QGroupBox(u"Produtos"_s, tbsDetalhe);
    auto *grade = new QGridLayout(grpProdutos);
    edtCodProd = new QLineEdit(grpProdutos);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtCodProd->setValidator(new QIntValidator(0, 999999999, edtCodProd));
    edtProd = new QLineEdit(grpProdutos);
    edtProd->setObjectName(u"edtProd"_s);
    edtProd->setReadOnly(true);
    edtUnid = new QLineEdit(grpProdutos);
    edtUnid->setObjectName(u"edtUnid"_s);
    edtUnid->setReadOnly(true);
    const auto botao = [grpProdutos](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, grpProdutos);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    btnAdicionar = botao("btnAdicionar", u"Adicionar"_s);
    btnEditar = botao("btnEditar", u"Editar"_s);
    btnRemover = botao("btnRemover", u"Remover"_s);
    btnSalvar = botao("btnSalvar", u"Salvar"_s);
    btnPesqProd = botao("btnPesqProd", u"..."_s);
    btnPesqProd->setToolTip(u"Pesquisar produto"_s);
    grade->addWidget(new QLabel(u"Produto"_s, grpProdutos), 0, 0);
    auto *codigoProduto = new QHBoxLayout;
    codigoProduto->addWidget(edtCodProd);
    codigoProduto->addWidget(btnPesqProd);
    grade->addLayout(codigoProduto, 0, 1);
    grade->addWidget(edtProd, 0, 2);
    grade->addWidget(edtUnid, 0, 3);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnAdicionar, btnEditar, btnRemover, btnSalvar})
        botoes->addWidget(b);
    botoes->addStretch();
    grade->addLayout(botoes, 1, 0, 1, 4);
    wwdbgrdProdutos = new QTableWidget(0, 5, grpProdutos);
    wwdbgrdProdutos->setObjectName(u"wwdbgrdProdutos"_s);
    wwdbgrdProdutos->setHorizontalHeaderLabels(
        {u"Código"_s, u"Produto"_s, u"Fator"_s, u"Unidade"_s, u"Tipo Cálculo"_s});
    wwdbgrdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgrdProdutos->verticalHeader()->hide();
    grade->addWidget(wwdbgrdProdutos, 2, 0, 1, 4);
    layout->addWidget(grpProdutos, 1);

    QSqlQuery q = adodtsClientes.database()->exec(u"SELECT COD_UNID FROM CE_UNIDADES WHERE"
                                                  " COD_EMP = ? ORDER BY COD_UNID"_s,
                                                  {db::currentCompany()});
    while (q.next())
        unidades_ << q.value(0).toString().trimmed();

    connect(dbedtCodCli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbedtCodCliExit(); }); });
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodProdExit(); }); });
    connect(btnPesqCli, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqCliClick(); }); });
    connect(btnPesqProd, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqProdClick(); }); });
    consultaCliente = [this] { return PesquisaClienteCadastro(*adodtsClientes.database(), this); };
    consultaProduto = [this] {
        return PesquisaProdutoCadastro(*adodtsClientes.database(), 0, this);
    };
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRemoverClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSalvarClick(); }); });
    connect(btnEditar, &QPushButton::clicked, this, [this] {
        if (editando() && wwdbgrdProdutos->currentRow() >= 0)
            wwdbgrdProdutos->setFocus();
    });
}

void TfrmCliProdUniCom::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 23);
    TfrmTempManut::FormShow();
    PesquisaClientesUniCom(false);
}

void TfrmCliProdUniCom::PesquisaClientesUniCom(bool todos)
{
    // Every list stays within the current company, "Todos os registros" included.
    QString sql = kLista;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND UPPER(T.NOME_FANTASIA)"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND T.NOME_FANTASIA = ?"_s;
            params << texto;
        }
    }
    adodtsClientes.Close();
    adodtsClientes.setSql(sql + u" ORDER BY T.NOME_FANTASIA"_s);
    adodtsClientes.setParams(params);
    adodtsClientes.Open();
}

bool TfrmCliProdUniCom::editando() const
{
    const db::DatasetState s = adodtsClientes.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

void TfrmCliProdUniCom::mostraCliente()
{
    atual = {};
    if (adodtsClientes.Active() && !adodtsClientes.IsEmpty())
        if (std::optional<ClienteUnidadeComercial> c =
                CarregaClienteUniCom(*adodtsClientes.database(), db::currentCompany(),
                                     adodtsClientes.FieldByName(u"ID"_s).Value().toInt()))
            atual = *c;
    dbedtCodCli->setText(atual.cabecalho.value(u"COD_CLI"_s).toString());
    edtNomeCli->setText(adodtsClientes.Active() && !adodtsClientes.IsEmpty()
                            ? adodtsClientes.FieldByName(u"NOME_FANTASIA"_s).Value().toString()
                            : QString());
    mostraProdutos();
}

void TfrmCliProdUniCom::mostraProdutos()
{
    wwdbgrdProdutos->setRowCount(int(atual.produtos.size()));
    for (int r = 0; r < int(atual.produtos.size()); ++r) {
        const QVariantMap &p = atual.produtos[std::size_t(r)];
        auto *codigo = new QTableWidgetItem(p.value(u"COD_PROD"_s).toString());
        codigo->setFlags(codigo->flags() & ~Qt::ItemIsEditable);
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *descricao = new QTableWidgetItem(p.value(u"DESCRICAO"_s).toString());
        descricao->setFlags(descricao->flags() & ~Qt::ItemIsEditable);
        auto *fator = new QTableWidgetItem(formatFloat(p.value(u"FATOR"_s).toDouble(), 4, false));
        fator->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wwdbgrdProdutos->setItem(r, 0, codigo);
        wwdbgrdProdutos->setItem(r, 1, descricao);
        wwdbgrdProdutos->setItem(r, 2, fator);
        auto *unidade = new QComboBox(wwdbgrdProdutos);
        unidade->addItems(unidades_);
        const QString unid = p.value(u"UNID"_s).toString();
        if (unidade->findText(unid) < 0)
            unidade->addItem(unid);
        unidade->setCurrentText(unid);
        wwdbgrdProdutos->setCellWidget(r, 3, unidade);
        auto *tipo = new QComboBox(wwdbgrdProdutos);
        tipo->addItem(u"Multiplicador"_s, u"M"_s);
        tipo->addItem(u"Divisor"_s, u"D"_s);
        tipo->setCurrentIndex(p.value(u"TIPO_CALC"_s).toString() == u"M"_s ? 0 : 1);
        wwdbgrdProdutos->setCellWidget(r, 4, tipo);
    }
    const bool e = editando();
    wwdbgrdProdutos->setEditTriggers(e ? QAbstractItemView::AllEditTriggers
                                       : QAbstractItemView::NoEditTriggers);
    for (QWidget *w :
         std::initializer_list<QWidget *>{dbedtCodCli, btnPesqCli, edtCodProd, btnPesqProd,
                                          btnAdicionar, btnEditar, btnRemover, btnSalvar})
        w->setEnabled(e);
}

void TfrmCliProdUniCom::leProdutos()
{
    for (int r = 0; r < int(atual.produtos.size()); ++r) {
        QVariantMap &p = atual.produtos[std::size_t(r)];
        double fator = 0;
        try {
            fator = TextoParaValor(wwdbgrdProdutos->item(r, 2)->text());
        } catch (const std::exception &) {
            fator = 0;
        }
        p[u"FATOR"_s] = fator;
        if (auto *u = qobject_cast<QComboBox *>(wwdbgrdProdutos->cellWidget(r, 3)))
            p[u"UNID"_s] = u->currentText().trimmed();
        if (auto *t = qobject_cast<QComboBox *>(wwdbgrdProdutos->cellWidget(r, 4)))
            p[u"TIPO_CALC"_s] = t->currentData();
    }
}

void TfrmCliProdUniCom::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (!editando())
        return;
    atual = {};
    atual.cabecalho = {{u"ID"_s, 0}, {u"COD_CLI"_s, 0}};
    dbedtCodCli->clear();
    edtNomeCli->clear();
    mostraProdutos();
    dbedtCodCli->setFocus();
}

void TfrmCliProdUniCom::actAlterarExecute()
{
    mostraCliente();
    TfrmTempManut::actAlterarExecute();
    mostraProdutos();
    edtCodProd->setFocus();
}

void TfrmCliProdUniCom::dbedtCodCliExit()
{
    const QString texto = dbedtCodCli->text().trimmed();
    if (texto.isEmpty())
        return;
    const std::optional<QString> nome =
        app::NomeFantasiaCliente(*adodtsClientes.database(), db::currentCompany(), texto.toInt());
    if (!nome) {
        MensagemSistema(u"Cliente não cadastrado"_s, u"I"_s);
        dbedtCodCli->setFocus();
        return;
    }
    edtNomeCli->setText(nome->trimmed());
    atual.cabecalho[u"COD_CLI"_s] = texto.toInt();
}

void TfrmCliProdUniCom::edtCodProdExit()
{
    const QString texto = edtCodProd->text().trimmed();
    if (texto.isEmpty())
        return;
    QSqlQuery q = adodtsClientes.database()->exec(
        u"SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
        {db::currentCompany(), texto.toInt()});
    if (!q.next()) {
        edtProd->clear();
        edtUnid->clear();
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    edtProd->setText(q.value(0).toString().trimmed());
    edtUnid->setText(q.value(1).toString().trimmed());
}

void TfrmCliProdUniCom::btnPesqCliClick()
{
    if (!editando() || !consultaCliente)
        return;
    if (const int cliente = consultaCliente(); cliente > 0) {
        dbedtCodCli->setText(QString::number(cliente));
        dbedtCodCliExit();
    }
}

void TfrmCliProdUniCom::btnPesqProdClick()
{
    if (!editando() || !consultaProduto)
        return;
    if (const int produto = consultaProduto(); produto > 0) {
        edtCodProd->setText(QString::number(produto));
        edtCodProdExit();
    }
}

void TfrmCliProdUniCom::btnAdicionarClick()
{
    if (!editando() || edtCodProd->text().trimmed().isEmpty())
        return;
    leProdutos();
    const std::optional<QString> r = AdicionaProdutoUniCom(
        *adodtsClientes.database(), db::currentCompany(), atual, edtCodProd->text().toInt(),
        codigoUsuarioUniCom(), adodtsClientes.database()->serverDateTime());
    if (r) {
        MensagemSistema(*r, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    mostraProdutos();
    edtCodProd->clear();
    edtProd->clear();
    edtUnid->clear();
    edtCodProd->setFocus();
}

void TfrmCliProdUniCom::btnRemoverClick()
{
    const int r = wwdbgrdProdutos->currentRow();
    if (!editando() || r < 0 || r >= int(atual.produtos.size()))
        return;
    leProdutos();
    atual.produtos.erase(atual.produtos.begin() + r);
    mostraProdutos();
}

void TfrmCliProdUniCom::btnSalvarClick()
{
    const int r = wwdbgrdProdutos->currentRow();
    if (!editando() || r < 0 || r >= int(atual.produtos.size()))
        return;
    leProdutos();
    if (const std::optional<QString> recusa = ValidaProdutoUniCom(atual.produtos[std::size_t(r)])) {
        MensagemSistema(*recusa, u"I"_s);
        wwdbgrdProdutos->setFocus();
    }
}

void TfrmCliProdUniCom::voltaLista(int id)
{
    if (editando())
        adodtsClientes.Cancel();
    PesquisaClientesUniCom(ckbTodosRegistros->isChecked());
    if (id > 0)
        adodtsClientes.Locate(u"ID"_s, id);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    mostraCliente();
}

void TfrmCliProdUniCom::actSalvarExecute()
{
    if (!editando())
        return;
    leProdutos();
    atual.cabecalho[u"COD_CLI"_s] = dbedtCodCli->text().trimmed().toInt();
    db::Database &db = *adodtsClientes.database();
    if (const std::optional<QString> r = ValidaClienteUniCom(db, db::currentCompany(), atual)) {
        MensagemSistema(*r, u"I"_s);
        return;
    }
    int id = 0;
    try {
        id = GravaClienteUniCom(db, db::currentCompany(), atual, codigoUsuarioUniCom());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao gravar dados dos itens! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    voltaLista(id);
    setStatus(u"Gravado"_s);
}

void TfrmCliProdUniCom::actExcluirExecute()
{
    if (!browseMode() || !adodtsClientes.Active() || adodtsClientes.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiClienteUniCom(*adodtsClientes.database(), db::currentCompany(),
                        adodtsClientes.FieldByName(u"ID"_s).Value().toInt());
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::invoicing
