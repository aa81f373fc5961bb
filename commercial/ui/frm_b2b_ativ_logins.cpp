/*
 * Edits customer contacts and, under each contact, the B2B logins it has per branch. There are two
 * nested levels of editing: the contact, reported by editando(), and within it one login row,
 * whose index is editada_ (-1 for none) and which nova_ marks as just added. Login changes stay in
 * logins_ until actSalvarExecute() hands them over together with the contact. After a change to
 * that list, mostraLogins() redraws the grid and calls mostraLinha(), which fills the fields,
 * stores and integration data and ends in habilita(), where the controls are enabled to suit both
 * levels.
 */
#include "commercial/ui/frm_b2b_ativ_logins.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "sales/lojas_b2b.h"
#include "sales/ui/f_con_cliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {

// The parent owns the button. An empty hint leaves the tooltip unset.
QPushButton *botao(QWidget *parent, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

QLineEdit *somenteLeitura(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

} // namespace

TfrmB2BAtivLogins::TfrmB2BAtivLogins(QWidget *parent)
    : TfrmB2BAtivLogins(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order of the steps matters: habilita() comes last because it touches widgets created by the
// sections above and by both helper methods.
TfrmB2BAtivLogins::TfrmB2BAtivLogins(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmB2BAtivLogins"_s, u":: B2B - Ativação Logins ::"_s,
                            u"TCLIENTES_CONTATOS_ADICIONAIS"_s, u"Principal"_s, sales::kMenuB2B,
                            sales::kItemB2BLogins)
{
    // The customer's columns come with the contact through the join, so the Cliente section can
    // show them from the same row. A contact whose customer row is missing is not listed.
    setConsulta(u"SELECT CNT.COD_EMP, CNT.COD_CLI, CNT.COD_CONTATO, CNT.NOME, CNT.TELEFONE,"
                " CNT.EMAIL, CNT.COMERCIAL, CNT.FINANCEIRO, CNT.FISCAL, CNT.DT_NASCIMENTO,"
                " CNT.GENERO, CLI.PESSOA_FJ, CLI.RAZAO_SOCIAL, CLI.NOME_FANTASIA, CLI.CNPJ,"
                " CLI.IE FROM TCLIENTES_CONTATOS_ADICIONAIS CNT JOIN TCLIENTES CLI ON"
                " CLI.COD_EMP = CNT.COD_EMP AND CLI.COD_CLI = CNT.COD_CLI"_s,
                u"CNT.COD_EMP"_s, u"CNT.NOME"_s);
    // The customer's name as the user reads it: the legal name unless the trade name is his.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // TIPO_EXIBICAO of 0 or null picks NOME_FANTASIA, any other number RAZAO_SOCIAL. The chosen
    // column then serves the customer name option below.
    const QString nomeCliente =
        db.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                  {empresa(), user.userCode})
                    .toInt() != 0
            ? u"CLI.RAZAO_SOCIAL"_s
            : u"CLI.NOME_FANTASIA"_s;
    setOpcoes({{u"Nome Contato"_s, u"CNT.NOME"_s, false, u"CNT.NOME"_s},
               {u"Nome Cliente"_s, nomeCliente, false, nomeCliente},
               {u"Cód. Cliente"_s, u"CNT.COD_CLI"_s, true, u"CNT.COD_CLI"_s},
               {u"CNPJ / CPF"_s, u"CLI.CNPJ"_s, false, u"CLI.CNPJ"_s}});
    setGridColumns({{u"COD_CONTATO"_s, u"Contato"_s},
                    {u"NOME"_s, u"Contato/Login"_s},
                    {u"COD_CLI"_s, u"Cód.Cliente"_s},
                    {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                    {u"NOME_FANTASIA"_s, u"Nome Fantasia"_s},
                    {u"CNPJ"_s, u"CPF/CNPJ"_s},
                    {u"TELEFONE"_s, u"Telefone"_s},
                    {u"EMAIL"_s, u"e-Mail"_s},
                    {u"DT_NASCIMENTO"_s, u"Dt. Nascimento"_s}});
    addSection(u"Contato"_s);
    addText("dbedtNome", "NOME", u"Nome"_s, 50, true)->setMinimumWidth(320);
    addText("dbedtTelefone", "TELEFONE", u"Telefone"_s, 50, true);
    addText("dbedtEmail", "EMAIL", u"E-mail"_s, 100)->setMinimumWidth(320);
    // The first entry has a null value, so the gender can be left unset.
    addCombo("dbcbxGenero", "GENERO", u"Gênero"_s,
             {{QVariant(), QString()}, {u"1"_s, u"Masculino"_s}, {u"2"_s, u"Feminino"_s}});
    addDate("dbdtpNascimento", "DT_NASCIMENTO", u"Data Nasc."_s);
    addCheck("dbckbComercial", "COMERCIAL", u"Comercial"_s);
    addCheck("dbckbFinanceiro", "FINANCEIRO", u"Financeiro"_s);
    addCheck("dbckbFiscal", "FISCAL", u"Fiscal"_s);
    addSection(u"Cliente"_s);
    dbedtCodCli = addNumber("dbedtCodCli", "COD_CLI", u"Código"_s, 0);
    btnPesquisaCliente = botao(tbsDetalhe, "btnPesquisaCliente", u"..."_s, u"Pesquisar cliente"_s);
    addRow(QString(), btnPesquisaCliente);
    // A customer can be chosen only while a contact is being inserted; for an existing contact
    // COD_CLI is part of the key its logins are read by.
    connect(btnPesquisaCliente, &QPushButton::clicked, this, [this] {
        if (registros().State() != db::DatasetState::Insert)
            return;
        sales::TF_conCliente consulta(conexao(), this);
        if (consulta.exec() == QDialog::Accepted && consulta.CodCli() > 0) {
            // Setting the text from code does not emit editingFinished, so leCliente() has to be
            // called here.
            dbedtCodCli->setText(QString::number(consulta.CodCli()));
            leCliente();
        }
    });
    addDisplay("dbedtRazaoSocial", "RAZAO_SOCIAL", u"Razão Social"_s)->setMinimumWidth(320);
    addDisplay("dbedtNomeFantasia", "NOME_FANTASIA", u"Nome Fantasia"_s)->setMinimumWidth(320);
    dbcbxPessoa_ = addCombo("dbcbxPessoa", "PESSOA_FJ", u"Tipo de Pessoa"_s,
                            {{u"J"_s, u"Jurídica"_s}, {u"F"_s, u"Física"_s}});
    addDisplay("dbedtIE", "IE", u"IE"_s)->setToolTip(u"Inscrição Estadual"_s);
    addDisplay("dbedtCnpj", "CNPJ", u"CNPJ/CPF"_s);
    montaLogin();
    montaIntegracao();
    resize(1000, 640);
    // The company's stores: a small list, read here on the window's own connection.
    QSqlQuery q = conexao().exec(u"SELECT COD_DIV, ID_LOJA FROM B2B_PRESTASHOP_PARAMETROS WHERE"
                                 " COD_EMP = ? ORDER BY COD_DIV, ID_LOJA"_s,
                                 {empresa()});
    // Pairs of branch and store, read once; preencheLojas() filters them by branch without another
    // query.
    while (q.next())
        lojas_.append({q.value(0).toInt(), q.value(1).toInt()});
    // This fires on Enter and on loss of focus, also for existing contacts, where leCliente()
    // returns at once.
    connect(dbedtCodCli, &QLineEdit::editingFinished, this, [this] { leCliente(); });
    habilita();
}

void TfrmB2BAtivLogins::montaLogin()
{
    addSection(u"Login"_s);
    auto *caixa = new QWidget(tbsDetalhe);
    auto *grade = new QGridLayout(caixa);
    grade->setContentsMargins(0, 0, 0, 0);
    grdLogins = new QTableWidget(0, 1, caixa);
    grdLogins->setObjectName(u"grdLogins"_s);
    grdLogins->setHorizontalHeaderLabels({u"Filiais"_s});
    grdLogins->horizontalHeader()->setStretchLastSection(true);
    grdLogins->verticalHeader()->hide();
    grdLogins->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLogins->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLogins->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLogins->setMaximumWidth(120);
    grdLogins->setMinimumHeight(150);
    grade->addWidget(grdLogins, 0, 0, 6, 1);
    auto *botoes = new QHBoxLayout;
    btnAdicionaLogin = botao(caixa, "btnAdicionaLogin", u"+"_s, u"Adicionar registro de filial"_s);
    btnRemoveLogin = botao(caixa, "btnRemoveLogin", u"-"_s, u"Remover registro de filial"_s);
    btnSalvaLogin = botao(caixa, "btnSalvaLogin", u"Salvar"_s, {});
    btnCancelaLogin = botao(caixa, "btnCancelaLogin", u"Cancelar"_s, {});
    btnEditaLogin = botao(caixa, "btnEditaLogin", u"Editar"_s, {});
    for (QPushButton *b :
         {btnAdicionaLogin, btnRemoveLogin, btnSalvaLogin, btnCancelaLogin, btnEditaLogin})
        botoes->addWidget(b);
    botoes->addStretch();
    grade->addLayout(botoes, 0, 1, 1, 3);
    dblkpFilial = new QComboBox(caixa);
    dblkpFilial->setObjectName(u"dblkpFilial"_s);
    // Only branches with store parameters are offered. EXISTS keeps a branch with several stores
    // from appearing more than once.
    QSqlQuery q = conexao().exec(
        u"SELECT D.COD_DIV, D.RAZAO_SOCIAL FROM TDIVISAO D WHERE D.COD_EMP = ? AND EXISTS"
        " (SELECT 1 FROM B2B_PRESTASHOP_PARAMETROS P WHERE P.COD_EMP = D.COD_EMP AND"
        " P.COD_DIV = D.COD_DIV) ORDER BY D.COD_DIV"_s,
        {empresa()});
    // The blank entry with branch 0 must stay at index 0, since mostraLinha() falls back to that
    // index when a branch is not in the list. The combo is filled before its signal is connected,
    // so no store list is built yet.
    dblkpFilial->addItem(QString(), 0);
    while (q.next())
        dblkpFilial->addItem(q.value(0).toString() + u'-' + q.value(1).toString(),
                             q.value(0).toInt());
    grade->addWidget(new QLabel(u"Filial"_s, caixa), 1, 1);
    grade->addWidget(dblkpFilial, 1, 2);
    ckbNewsletter = new QCheckBox(u"NewsLetter"_s, caixa);
    ckbNewsletter->setObjectName(u"ckbNewsletter"_s);
    grade->addWidget(ckbNewsletter, 1, 3);
    lblNome = botao(caixa, "lblNome", u"Nome"_s, u"Clique para copiar nome do Contato"_s);
    lblSobrenome = botao(caixa, "lblSobrenome", u"Sobrenome"_s,
                         u"Clique para copiar Sobrenome do Contato"_s);
    lblEmail = botao(caixa, "lblEmail", u"e-Mail"_s, u"Clique para copiar e-Mail do Contato"_s);
    edtNomeB2B = new QLineEdit(caixa);
    edtNomeB2B->setObjectName(u"edtNomeB2B"_s);
    edtNomeB2B->setMaxLength(32);
    edtSobrenomeB2B = new QLineEdit(caixa);
    edtSobrenomeB2B->setObjectName(u"edtSobrenomeB2B"_s);
    edtSobrenomeB2B->setMaxLength(32);
    edtEmailB2B = new QLineEdit(caixa);
    edtEmailB2B->setObjectName(u"edtEmailB2B"_s);
    edtEmailB2B->setMaxLength(128);
    edtEmailB2B->setMinimumWidth(260);
    // The three label and field pairs take grid rows 2 to 4, beside the store list that spans the
    // same rows; the list's caption goes on row 5.
    int linha = 2;
    for (auto [rotulo, edit] : {std::pair{lblNome, edtNomeB2B},
                                {lblSobrenome, edtSobrenomeB2B},
                                {lblEmail, edtEmailB2B}}) {
        grade->addWidget(rotulo, linha, 1);
        grade->addWidget(edit, linha++, 2);
    }
    lstLojas = new QListWidget(caixa);
    lstLojas->setObjectName(u"lstLojas"_s);
    lstLojas->setToolTip(u"Lojas nas quais o login está habilitado"_s);
    lstLojas->setMaximumHeight(90);
    grade->addWidget(new QLabel(u"Lojas nas quais o login está habilitado"_s, caixa), 5, 1, 1, 3);
    grade->addWidget(lstLojas, 2, 3, 3, 1);
    addRow(QString(), caixa);
    connect(btnAdicionaLogin, &QPushButton::clicked, this, [this] { btnAdicionaLoginClick(); });
    connect(btnRemoveLogin, &QPushButton::clicked, this, [this] { btnRemoveLoginClick(); });
    connect(btnEditaLogin, &QPushButton::clicked, this, [this] { btnEditaLoginClick(); });
    connect(btnSalvaLogin, &QPushButton::clicked, this, [this] { btnSalvaLoginClick(); });
    connect(btnCancelaLogin, &QPushButton::clicked, this, [this] { btnCancelaLoginClick(); });
    // While a row is being edited the fields hold typed values not yet in logins_, and showing
    // another row would overwrite them.
    connect(grdLogins, &QTableWidget::currentCellChanged, this, [this] {
        if (editada_ < 0)
            mostraLinha();
    });
    // The ticks must be read before preencheLojas() clears the list. Store ids that the new branch
    // also has stay ticked: with 1 and 2 ticked and a branch that has stores 2 and 3, only 2
    // remains ticked.
    connect(dblkpFilial, &QComboBox::currentIndexChanged, this, [this] {
        const QList<int> marcadas = editada_ >= 0 ? linhaDigitada().lojas : QList<int>();
        preencheLojas(dblkpFilial->currentData().toInt(), marcadas);
    });
    // One helper serves both buttons: true fills the name field, false the surname field, both
    // from the contact's NOME as the dataset holds it.
    const auto palavra = [this](bool primeira) {
        const QString nome = registros().FieldByName(u"NOME"_s).AsString();
        (primeira ? edtNomeB2B : edtSobrenomeB2B)
            ->setText(primeira ? sales::PrimeiraPalavraB2B(nome) : sales::UltimaPalavraB2B(nome));
    };
    connect(lblNome, &QPushButton::clicked, this, [palavra] { palavra(true); });
    connect(lblSobrenome, &QPushButton::clicked, this, [palavra] { palavra(false); });
    // The e-mail is copied only into a new row, in line with habilita(), which locks that field
    // for an existing login.
    connect(lblEmail, &QPushButton::clicked, this, [this] {
        if (nova_)
            edtEmailB2B->setText(registros().FieldByName(u"EMAIL"_s).AsString());
    });
}

void TfrmB2BAtivLogins::montaIntegracao()
{
    addSection(u"Dados Integração"_s);
    grpIntegracao = new QGroupBox(u"Filial - Loja"_s, tbsDetalhe);
    grpIntegracao->setObjectName(u"grpIntegracao"_s);
    auto *grade = new QGridLayout(grpIntegracao);
    dblkpIdLoja = new QComboBox(grpIntegracao);
    dblkpIdLoja->setObjectName(u"dblkpIdLoja"_s);
    grade->addWidget(new QLabel(u"ID"_s, grpIntegracao), 0, 0);
    grade->addWidget(dblkpIdLoja, 0, 1);
    // The order here must match the list of texts in mostraIntegracao(), because values are
    // assigned to the fields by position.
    const std::pair<const char *, QString> campos[] = {
        {"edtFilialLoja", u"Filial"_s},
        {"edtIdLogin", u"ID Login"_s},
        {"edtAtivo", u"Ativo no B2B"_s},
        {"edtLogAtivacao", u"Log Ativação"_s},
        {"edtDataCadastro", u"Data de \nCadastro"_s},
        {"edtDataUpdate", u"Data Última\nAtualização"_s},
        {"edtUltTrocaSenha", u"Últ. Troca de\nSenha Login"_s},
        {"edtUltEnvioAtiv", u"Últ. Email \nReset Senha"_s}};
    int n = 0;
    for (const auto &[nome, rotulo] : campos) {
        QLineEdit *e = somenteLeitura(grpIntegracao, nome);
        integracao_ << e;
        // Two fields go on each grid row, below the store combo. The fourth, n = 3, lands on row 1
        // + 3 / 2 = 2, with its label in column 2 and its field in column 3.
        grade->addWidget(new QLabel(rotulo, grpIntegracao), 1 + n / 2, (n % 2) * 2);
        grade->addWidget(e, 1 + n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    auto *reset = botao(grpIntegracao, "btnEnviaReset", u"Enviar E-Mail Reset Senha"_s, {});
    auto *forca = botao(grpIntegracao, "btnForcaIntegracao", u"Forçar Integração de Logins"_s, {});
    reset->setEnabled(false);
    forca->setEnabled(false);
    grade->addWidget(reset, 6, 0, 1, 2);
    grade->addWidget(forca, 6, 2, 1, 2);
    addRow(QString(), grpIntegracao);
    connect(dblkpIdLoja, &QComboBox::currentIndexChanged, this, [this] { mostraIntegracao(); });
}

// Returns -1 when no grid row is current or when the row has no entry in logins_, so callers can
// index the list after one test.
int TfrmB2BAtivLogins::linhaAtual() const
{
    const int r = grdLogins->currentRow();
    return r >= 0 && r < logins_.size() ? r : -1;
}

// Replaces the login list with what is stored and drops unsaved login changes along with any row
// edit in progress.
void TfrmB2BAtivLogins::carregaLogins()
{
    logins_.clear();
    editada_ = -1;
    nova_ = false;
    const db::Dataset &r = registros();
    // A contact being inserted has no stored logins to read, so its list starts empty.
    if (r.Active() && !r.IsEmpty() && r.State() != db::DatasetState::Insert) {
        QSqlQuery q = conexao().exec(
            u"SELECT COD_DIV, NOME_B2B, SOBRENOME_B2B, EMAIL_B2B, NEWSLETTER,"
            " B2B_LOJAS_HABILITADAS_COMBO FROM TCLIENTES_LOGINS_B2B WHERE COD_EMP = ? AND"
            " COD_CLI = ? AND COD_CONTATO = ? ORDER BY COD_DIV"_s,
            {empresa(), r.FieldByName(u"COD_CLI"_s).AsInteger(),
             r.FieldByName(u"COD_CONTATO"_s).AsInteger()});
        // The newsletter flag is true only for S. The enabled stores are kept as text in one
        // column and turned into a list of ids here.
        while (q.next())
            logins_.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString() == u"S"_s,
                            sales::LojasDoTextoB2B(q.value(5).toString())});
    }
    mostraLogins();
}

void TfrmB2BAtivLogins::mostraLogins()
{
    // Resizing the grid or setting the current cell could emit currentCellChanged and run
    // mostraLinha() midway; with signals blocked it runs once, at the end.
    const QSignalBlocker bloqueio(grdLogins);
    grdLogins->setRowCount(int(logins_.size()));
    for (int i = 0; i < logins_.size(); ++i)
        grdLogins->setItem(i, 0, new QTableWidgetItem(QString::number(logins_[i].codDiv)));
    // Without a current row linhaAtual() would give -1 and the fields would stay blank although
    // logins exist.
    if (!logins_.isEmpty() && grdLogins->currentRow() < 0)
        grdLogins->setCurrentCell(0, 0);
    mostraLinha();
}

// The row being edited takes precedence over the grid's current row; a newly added row need not be
// the current one. With neither, a default LoginB2B fills the fields.
void TfrmB2BAtivLogins::mostraLinha()
{
    const int i = editada_ >= 0 ? editada_ : linhaAtual();
    const sales::LoginB2B l = i >= 0 ? logins_[i] : sales::LoginB2B{};
    {
        // Left unblocked, the combo's handler would rebuild the store list from the previous row's
        // ticks while a row is in edit. preencheLojas() is called below with this row's own
        // stores.
        const QSignalBlocker bloqueio(dblkpFilial);
        // findData() gives -1 for a branch that is not listed, which qMax turns into the blank
        // entry at 0.
        dblkpFilial->setCurrentIndex(qMax(0, dblkpFilial->findData(l.codDiv)));
    }
    ckbNewsletter->setChecked(l.newsletter);
    edtNomeB2B->setText(l.nome);
    edtSobrenomeB2B->setText(l.sobrenome);
    edtEmailB2B->setText(l.email);
    preencheLojas(l.codDiv, l.lojas);
    atualizaIntegracao();
    habilita();
}

// Only the stores of the given branch get an item. An id in marcadas that belongs to no such store
// is not shown, so linhaDigitada() does not return it either.
void TfrmB2BAtivLogins::preencheLojas(int codDiv, const QList<int> &marcadas)
{
    lstLojas->clear();
    for (const Loja &loja : lojas_) {
        if (loja.codDiv != codDiv)
            continue;
        // Passing the list as parent already adds the item to it.
        auto *item = new QListWidgetItem(QString::number(loja.idLoja), lstLojas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(marcadas.contains(loja.idLoja) ? Qt::Checked : Qt::Unchecked);
    }
    if (lstLojas->count() == 0)
        lstLojas->setToolTip(u"O login não está habilitado em nenhuma loja do B2B"_s);
}

// Builds a login from the widgets without touching logins_. Store ids are read back from the item
// text, so that text must remain the plain number.
sales::LoginB2B TfrmB2BAtivLogins::linhaDigitada() const
{
    sales::LoginB2B l;
    l.codDiv = dblkpFilial->currentData().toInt();
    l.nome = edtNomeB2B->text();
    l.sobrenome = edtSobrenomeB2B->text();
    l.email = edtEmailB2B->text();
    l.newsletter = ckbNewsletter->isChecked();
    for (int i = 0; i < lstLojas->count(); ++i)
        if (lstLojas->item(i)->checkState() == Qt::Checked)
            l.lojas << lstLojas->item(i)->text().toInt();
    return l;
}

void TfrmB2BAtivLogins::atualizaIntegracao()
{
    // Clearing and filling the combo would otherwise run mostraIntegracao() along the way; it is
    // called once below, after the stores are in.
    const QSignalBlocker bloqueio(dblkpIdLoja);
    dblkpIdLoja->clear();
    const int i = editada_ >= 0 ? editada_ : linhaAtual();
    const db::Dataset &r = registros();
    // The branch comes from logins_, not from the combo, so during a row edit the lookup still
    // uses the branch held in the list.
    if (i >= 0 && r.Active() && !r.IsEmpty() && r.State() != db::DatasetState::Insert) {
        QSqlQuery q = conexao().exec(
            u"SELECT ID_LOJA FROM B2B_PRESTASHOP_INTEGRACAO_LOGINS WHERE COD_EMP = ? AND"
            " COD_DIV = ? AND COD_CLI = ? AND COD_CONTATO = ? ORDER BY ID_LOJA"_s,
            {empresa(), logins_[i].codDiv, r.FieldByName(u"COD_CLI"_s).AsInteger(),
             r.FieldByName(u"COD_CONTATO"_s).AsInteger()});
        while (q.next())
            dblkpIdLoja->addItem(q.value(0).toString(), q.value(0));
    }
    mostraIntegracao();
}

void TfrmB2BAtivLogins::mostraIntegracao()
{
    // The fields are cleared first, so that the early returns below leave them blank instead of
    // showing the previous login's data.
    for (QWidget *w : integracao_)
        static_cast<QLineEdit *>(w)->clear();
    const int i = editada_ >= 0 ? editada_ : linhaAtual();
    // An empty store combo also covers a closed or empty dataset and an insert, since
    // atualizaIntegracao() adds no stores in those cases.
    if (i < 0 || dblkpIdLoja->count() == 0)
        return;
    const db::Dataset &r = registros();
    // The left join keeps the integration row when its branch has no TDIVISAO entry; the first
    // field then shows just the code and a dash.
    QSqlQuery q = conexao().exec(
        u"SELECT L.COD_DIV, D.RAZAO_SOCIAL, L.ID_LOGIN, L.ATIVO, L.LOG_ATIVACAO_LOGIN,"
        " L.DATA_CADASTRO, L.DATA_UPDATE, L.ULT_TROCA_SENHA, L.ULT_ENVIO_ATIV FROM"
        " B2B_PRESTASHOP_INTEGRACAO_LOGINS L LEFT JOIN TDIVISAO D ON D.COD_EMP = L.COD_EMP AND"
        " D.COD_DIV = L.COD_DIV WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.COD_CLI = ? AND"
        " L.COD_CONTATO = ? AND L.ID_LOJA = ?"_s,
        {empresa(), logins_[i].codDiv, r.FieldByName(u"COD_CLI"_s).AsInteger(),
         r.FieldByName(u"COD_CONTATO"_s).AsInteger(), dblkpIdLoja->currentData()});
    if (!q.next())
        return;
    const auto quando = [](const QVariant &v) {
        return v.isNull() ? QString() : v.toDateTime().toString(u"dd/MM/yyyy hh:mm"_s);
    };
    // Same order as the fields made in montaIntegracao(). An ATIVO other than S, null included,
    // shows as "Não".
    const QStringList textos{q.value(0).toString() + u'-' + q.value(1).toString(),
                             q.value(2).toString(),
                             q.value(3).toString() == u"S"_s ? u"Sim"_s : u"Não"_s,
                             q.value(4).toString(),
                             quando(q.value(5)),
                             quando(q.value(6)),
                             quando(q.value(7)),
                             quando(q.value(8))};
    for (int n = 0; n < integracao_.size(); ++n)
        static_cast<QLineEdit *>(integracao_[n])->setText(textos.value(n));
}

// Derives the enabled state afresh from editando(), editada_, nova_ and the dataset state, so it
// must run after any of them changes.
void TfrmB2BAtivLogins::habilita()
{
    const bool contato = editando();
    const bool linha = contato && editada_ >= 0;
    // The grid is locked during a row edit so that the current row cannot move away from the one
    // being changed.
    grdLogins->setEnabled(!linha);
    btnAdicionaLogin->setEnabled(contato && !linha);
    btnRemoveLogin->setEnabled(contato && !linha);
    btnEditaLogin->setEnabled(contato && !linha && !logins_.isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{
             btnSalvaLogin, btnCancelaLogin, ckbNewsletter, lstLojas, edtNomeB2B,
             edtSobrenomeB2B, lblNome, lblSobrenome})
        w->setEnabled(linha);
    // Branch and e-mail can be entered only on a new login; an existing one allows changes to
    // names, newsletter and stores.
    dblkpFilial->setEnabled(linha && nova_);
    edtEmailB2B->setEnabled(linha && nova_);
    lblEmail->setEnabled(linha && nova_);
    // Integration data is available while browsing or while editing an existing login. It is
    // disabled for a new login and while the contact is in edit with no login row open.
    grpIntegracao->setEnabled(!contato || (linha && !nova_));
    dbedtCodCli->setReadOnly(registros().State() != db::DatasetState::Insert);
    btnPesquisaCliente->setEnabled(registros().State() == db::DatasetState::Insert);
    // The customer's own data is shown, never edited here.
    dbcbxPessoa_->setEnabled(false);
}

// Copies the typed customer's data into the contact being inserted. An unknown code shows a
// message and leaves the dataset fields as they were.
void TfrmB2BAtivLogins::leCliente()
{
    db::Dataset &r = registros();
    if (r.State() != db::DatasetState::Insert)
        return;
    // Empty or non-numeric text converts to 0 and is ignored without a message.
    const int codigo = dbedtCodCli->text().trimmed().toInt();
    if (codigo <= 0)
        return;
    QSqlQuery q = conexao().exec(u"SELECT RAZAO_SOCIAL, NOME_FANTASIA, PESSOA_FJ, CNPJ, IE FROM"
                                 " TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                                 {empresa(), codigo});
    if (!q.next()) {
        MensagemSistema(u"Cliente não cadastrado!"_s, u"I"_s);
        dbedtCodCli->setFocus();
        return;
    }
    r.FieldByName(u"COD_CLI"_s).SetValue(codigo);
    const char *campos[] = {"RAZAO_SOCIAL", "NOME_FANTASIA", "PESSOA_FJ", "CNPJ", "IE"};
    // The names follow the order of the SELECT list, because values are taken by position.
    for (int n = 0; n < 5; ++n)
        r.FieldByName(QString::fromLatin1(campos[n])).SetValue(q.value(n));
    // The fields were set in the dataset, so the bound editors have to be loaded again to show
    // them.
    binder().load();
}

// Starts the three flags at an explicit N; actSalvarExecute() treats only S as set.
void TfrmB2BAtivLogins::novoRegistro()
{
    db::Dataset &r = registros();
    for (const char *campo : {"COMERCIAL", "FINANCEIRO", "FISCAL"})
        r.FieldByName(QString::fromLatin1(campo)).SetValue(u"N"_s);
}

// Logins are read again only outside editing. During an edit a reload would discard changes that
// so far exist only in logins_.
void TfrmB2BAtivLogins::registroMudou()
{
    if (!editando())
        carregaLogins();
    else
        habilita();
}

void TfrmB2BAtivLogins::actNovoExecute()
{
    TfrmRegistroComercial::actNovoExecute();
    // Called directly because registroMudou() does not reload logins during an edit; in the Insert
    // state this empties the previous contact's list.
    carregaLogins();
    dbedtCodCli->setFocus();
}

void TfrmB2BAtivLogins::actAlterarExecute()
{
    TfrmRegistroComercial::actAlterarExecute();
    habilita();
}

void TfrmB2BAtivLogins::actCancelarExecute()
{
    TfrmRegistroComercial::actCancelarExecute();
    // Brings back the stored logins, undoing rows added, changed or removed since the edit began.
    carregaLogins();
}

void TfrmB2BAtivLogins::btnAdicionaLoginClick()
{
    if (!editando() || editada_ >= 0)
        return;
    // The blank row goes at the end: with two logins already present its index is 2. editada_ and
    // nova_ must be set before mostraLogins(), which shows that row and unlocks its branch and
    // e-mail.
    logins_.append(sales::LoginB2B{});
    editada_ = int(logins_.size()) - 1;
    nova_ = true;
    filialAoEditar_ = 0;
    mostraLogins();
    dblkpFilial->setFocus();
}

// Removes the login from memory only; the change goes out when the contact is saved. A login that
// the check reports as integrated for its branch is refused.
void TfrmB2BAtivLogins::btnRemoveLoginClick()
{
    const int i = linhaAtual();
    if (!editando() || editada_ >= 0 || i < 0)
        return;
    const db::Dataset &r = registros();
    // The check is skipped for a contact still being inserted.
    if (r.State() != db::DatasetState::Insert &&
        sales::LoginB2BIntegrado(conexao(), empresa(), r.FieldByName(u"COD_CLI"_s).AsInteger(),
                                 r.FieldByName(u"COD_CONTATO"_s).AsInteger(),
                                 logins_[i].codDiv)) {
        MensagemSistema(u"Contato já está integrado ao B2B! Operação cancelada."_s, u"I"_s);
        return;
    }
    logins_.removeAt(i);
    mostraLogins();
}

void TfrmB2BAtivLogins::btnEditaLoginClick()
{
    const int i = linhaAtual();
    if (!editando() || editada_ >= 0 || i < 0)
        return;
    // The fields already show this row, so habilita() is enough. Focus goes to the stores because
    // branch and e-mail stay locked.
    editada_ = i;
    nova_ = false;
    filialAoEditar_ = logins_[i].codDiv;
    habilita();
    lstLojas->setFocus();
}

void TfrmB2BAtivLogins::btnSalvaLoginClick()
{
    if (editada_ < 0)
        return;
    // The typed row is checked inside a copy of the full list, so a refusal leaves logins_
    // untouched and the row still in edit.
    QList<sales::LoginB2B> copia = logins_;
    copia[editada_] = linhaDigitada();
    const sales::RecusaLoginB2B recusa =
        sales::VerificaLoginB2B(copia, editada_, nova_ ? 0 : filialAoEditar_);
    if (!recusa.aceita()) {
        const std::pair<const char *, QWidget *> focos[] = {{"COD_DIV", dblkpFilial},
                                                            {"NOME_B2B", edtNomeB2B},
                                                            {"SOBRENOME_B2B", edtSobrenomeB2B},
                                                            {"EMAIL_B2B", edtEmailB2B}};
        // The refusal names a database column; the matching field gets the focus before the
        // message is shown.
        for (const auto &[campo, w] : focos)
            if (recusa.campo == QLatin1String(campo))
                w->setFocus();
        TRyMessage::ShowError(recusa.mensagem, u"Aviso"_s);
        return;
    }
    logins_ = copia;
    // The index is kept because editada_ must be -1 before the redraw: only then does habilita()
    // unlock the grid and the cell change handler show the selected row.
    const int linha = editada_;
    editada_ = -1;
    nova_ = false;
    mostraLogins();
    grdLogins->setCurrentCell(linha, 0);
}

void TfrmB2BAtivLogins::btnCancelaLoginClick()
{
    if (editada_ < 0)
        return;
    // A new row is taken out while editada_ still points at it. For an existing row nothing needs
    // undoing, since the typed values never left the widgets.
    if (nova_)
        logins_.removeAt(editada_);
    editada_ = -1;
    nova_ = false;
    mostraLogins();
}

void TfrmB2BAtivLogins::actSalvarExecute()
{
    if (!editando())
        return;
    // Values typed in an open login row are not yet in logins_, so saving now would leave them
    // out.
    if (editada_ >= 0) {
        TRyMessage::ShowError(u"Salve ou cancele o registro de filial em edição."_s, u"Aviso"_s);
        return;
    }
    db::Dataset &r = registros();
    sales::ContatoB2B c;
    c.codEmp = empresa();
    c.codCli = r.FieldByName(u"COD_CLI"_s).AsInteger();
    // During an insert the contact code is passed as 0.
    c.codContato = r.State() == db::DatasetState::Insert
                       ? 0
                       : r.FieldByName(u"COD_CONTATO"_s).AsInteger();
    c.nome = r.FieldByName(u"NOME"_s).AsString();
    c.telefone = r.FieldByName(u"TELEFONE"_s).AsString();
    c.email = r.FieldByName(u"EMAIL"_s).AsString();
    c.comercial = r.FieldByName(u"COMERCIAL"_s).AsString() == u"S"_s;
    c.financeiro = r.FieldByName(u"FINANCEIRO"_s).AsString() == u"S"_s;
    c.fiscal = r.FieldByName(u"FISCAL"_s).AsString() == u"S"_s;
    c.nascimento = r.FieldByName(u"DT_NASCIMENTO"_s).AsDateTime().date();
    c.genero = r.FieldByName(u"GENERO"_s).AsString();
    c.logins = logins_;
    sales::RecusaLoginB2B recusa;
    // A database error and a refused contact both return before the edit is closed, so the typed
    // data stays on screen to be corrected.
    try {
        recusa = sales::GravaContatoB2B(conexao(), c);
    } catch (const Error &erro) {
        MensagemSistema(u"Erro ao gravar o contato. Msg.Original: "_s + erro.message(), u"E"_s);
        return;
    }
    if (!recusa.aceita()) {
        mostraRecusa({recusa.mensagem, recusa.campo});
        return;
    }
    // The data has already been written by GravaContatoB2B(), so the dataset's own edit is
    // cancelled, not posted. The base version is called because the override would also reload the
    // logins, which is done below after the reopen.
    TfrmRegistroComercial::actCancelarExecute();
    r.Close();
    r.Open();
    // Looks for the contact again by the key held in c, since reopening does not keep the
    // position.
    r.Locate(u"COD_CLI;COD_CONTATO"_s, {c.codCli, c.codContato});
    carregaLogins();
    setStatus(u"Gravado"_s);
}

Recusa TfrmB2BAtivLogins::verificaExclusao()
{
    const db::Dataset &r = registros();
    // Passes 0 in place of a branch, where btnRemoveLoginClick() passes the branch of one login.
    // The empty result below means there is no objection.
    if (sales::LoginB2BIntegrado(conexao(), empresa(), r.FieldByName(u"COD_CLI"_s).AsInteger(),
                                 r.FieldByName(u"COD_CONTATO"_s).AsInteger(), 0))
        return {u"Contato já está integrado ao B2B! Operação cancelada."_s};
    return {};
}

// The key is taken from the current dataset row, so this must run while the contact being deleted
// is still the current one.
void TfrmB2BAtivLogins::aoExcluir()
{
    const db::Dataset &r = registros();
    sales::ApagaLoginsContatoB2B(conexao(), empresa(), r.FieldByName(u"COD_CLI"_s).AsInteger(),
                                 r.FieldByName(u"COD_CONTATO"_s).AsInteger());
}

} // namespace tarvo::commercial
