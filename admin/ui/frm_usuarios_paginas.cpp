// The pages of the users window: the identity line, the option pages built from the options
// table, the visibility lists, the mail account and the conference app.

#include "admin/ui/frm_usuarios.h"

#include "admin/ui/frm_acesso_usuario.h"
#include "admin/ui/ry_usuario_app_conferencia.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// Zero for maximo leaves the edit's length unlimited by this helper; a positive value, such as the
// 30 given for the name, stops typing at that many characters. The width is only a ceiling, so a
// layout may still make the edit narrower.
QLineEdit *edicao(QWidget *parent, const QString &nome, int largura, int maximo = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(largura);
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

// No object name is set here; a caller that needs one, as montaEmail does, sets it on the returned
// button.
QPushButton *botao(QWidget *parent, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, parent);
    b->setToolTip(dica);
    return b;
}

} // namespace

// Creates pgcOpcoes, to which every other page builder adds its tabs, so it has to run before
// them. binder_ must already exist, because the fields of the identity line are bound at the end.
void TfrmUsuarios::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QGridLayout;
    dbeCodigo = edicao(tbsDetalhe, u"dbeCodigo"_s, 80);
    dbeNome = edicao(tbsDetalhe, u"dbeNome"_s, 260, 30);
    dbeApelido = edicao(tbsDetalhe, u"dbeApelido"_s, 200, 20);
    dbcAtivo = new QCheckBox(u"Ativo"_s, tbsDetalhe);
    dbcAtivo->setObjectName(u"dbcAtivo"_s);
    topo->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 0);
    topo->addWidget(new QLabel(u"Nome"_s, tbsDetalhe), 0, 1);
    topo->addWidget(new QLabel(u"Apelido"_s, tbsDetalhe), 0, 2);
    topo->addWidget(dbeCodigo, 1, 0);
    topo->addWidget(dbeNome, 1, 1);
    topo->addWidget(dbeApelido, 1, 2);
    topo->addWidget(dbcAtivo, 1, 3);
    btnRedefinirSenha = new QPushButton(u"Redefinir Senha"_s, tbsDetalhe);
    btnRedefinirSenha->setObjectName(u"btnRedefinirSenha"_s);
    topo->addWidget(btnRedefinirSenha, 1, 4);
    // Column 5 holds no widget. Giving it the stretch sends the spare width there, so the fields
    // stay together on the left.
    topo->setColumnStretch(5, 1);
    layout->addLayout(topo);
    pgcOpcoes = new QTabWidget(tbsDetalhe);
    pgcOpcoes->setObjectName(u"pgcOpcoes"_s);
    layout->addWidget(pgcOpcoes, 1);
    binder_->bindDisplay(dbeCodigo, u"COD_USER"_s);
    binder_->bindText(dbeNome, u"NOME"_s, true);
    binder_->bindText(dbeApelido, u"APELIDO"_s, true);
    binder_->bindCheck(dbcAtivo, u"ATIVO"_s);
    connect(btnRedefinirSenha, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnRedefinirSenhaClick(); }); });
}

// A page of the options, scrolled when the clerk's screen is short.
QWidget *TfrmUsuarios::paginaOpcoes(const QString &pagina)
{
    // Pages are found by their tab title, so options that share a title share a page, and the
    // first one to ask creates it. The title must be that of a page built here: tabs such as
    // tbsEmail hold a plain widget, for which the cast to QScrollArea gives null.
    for (int i = 0; i < pgcOpcoes->count(); ++i)
        if (pgcOpcoes->tabText(i) == pagina)
            return qobject_cast<QScrollArea *>(pgcOpcoes->widget(i))->widget();
    auto *rolagem = new QScrollArea(pgcOpcoes);
    // Lets the contents grow with the scroll area; otherwise they would keep their own size
    // whatever the width of the window.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *conteudo = new QWidget(rolagem);
    // The number is the tab count before this page is added, so the first page is "pagina0" and
    // the next "pagina1".
    conteudo->setObjectName(u"pagina"_s + QString::number(pgcOpcoes->count()));
    auto *layout = new QVBoxLayout(conteudo);
    // This stretch must stay the last item of the page, because the builders insert at count() - 1
    // to land just above it. On a fresh page the count is 1 and the first box goes to index 0; the
    // count is then 2 and the second box goes to index 1.
    layout->addStretch();
    // The layout has to be in place before setWidget, or the contents may not show. The scroll
    // area owns the contents from here on.
    rolagem->setWidget(conteudo);
    pgcOpcoes->addTab(rolagem, pagina);
    return conteudo;
}

// Walks the options table once and makes one bound check box per row. The order of the table
// therefore decides both the order of the tabs and that of the boxes inside each tab.
void TfrmUsuarios::montaOpcoes()
{
    for (const OpcaoUsuario &o : OpcoesUsuario()) {
        // These options belong beside the visibility lists, so montaVisualizacao makes their
        // boxes. It does so for HABVISFIL and HABVISSUPER only: another option put on this page in
        // the table would get no box until a block is added there.
        if (o.pagina == u"Visualização Aprimorada"_s)
            continue;
        QWidget *pagina = paginaOpcoes(o.pagina);
        auto *caixa = new QCheckBox(o.rotulo, pagina);
        caixa->setObjectName(u"dbc"_s + o.coluna);
        auto *layout = static_cast<QVBoxLayout *>(pagina->layout());
        layout->insertWidget(layout->count() - 1, caixa);
        binder_->bindCheck(caixa, o.coluna);
        opcoes.insert(o.coluna, caixa);
        // The discount ceiling sits right under the option it belongs to, since the row is
        // inserted after the box just added and before the stretch. dbePercDesc and lblPercDesc
        // are created only here, so they stay null if the table has no DESC_FORA_LISTA row.
        if (o.coluna == u"DESC_FORA_LISTA"_s) {
            auto *linha = new QHBoxLayout;
            lblPercDesc = new QLabel(u"Percentual maximo de desconto:"_s, pagina);
            dbePercDesc = edicao(pagina, u"dbePercDesc"_s, 90);
            linha->addWidget(lblPercDesc);
            linha->addWidget(dbePercDesc);
            linha->addStretch();
            layout->insertLayout(layout->count() - 1, linha);
            binder_->bindNumber(dbePercDesc, u"DESC_FORA_LISTA_PERCENT_MAX"_s, 2);
            // dbePercDescExit reads the dataset field and not the text of the edit, so the typed
            // number must have reached the field first. Qt calls slots in the order they were
            // connected; keep this connect after bindNumber.
            connect(dbePercDesc, &QLineEdit::editingFinished, this,
                    [this] { tarvo::ui::guarded([this] { dbePercDescExit(); }); });
        }
    }
    // Works whether or not the table already opened a page with this title: paginaOpcoes returns
    // the existing one or makes it. The same holds for "Geral" in montaGeral.
    montaVendas2(paginaOpcoes(u"Vendas, Parte 2"_s));
    montaGeral();
}

// The page must come from paginaOpcoes, as its layout is cast to QVBoxLayout without a check. Both
// combos are created without entries here.
void TfrmUsuarios::montaVendas2(QWidget *pagina)
{
    auto *form = new QFormLayout;
    dblTipoMovto = new QComboBox(pagina);
    dblTipoMovto->setObjectName(u"dblTipoMovto"_s);
    dblTipoMovto->setMinimumWidth(300);
    dblTipoMovto->setMaximumWidth(420);
    dblVendedor = new QComboBox(pagina);
    dblVendedor->setObjectName(u"dblVendedor"_s);
    dblVendedor->setMinimumWidth(300);
    auto *limpar = botao(pagina, u"Limpar Filtro"_s, u"Limpar Filtro"_s);
    auto *detalhes = botao(pagina, u"Detalhes"_s, u"Detalhes"_s);
    auto *vendedor = new QHBoxLayout;
    vendedor->addWidget(dblVendedor);
    vendedor->addWidget(limpar);
    vendedor->addWidget(detalhes);
    vendedor->addStretch();
    form->addRow(u"Tipo de Movimento Padrão para emissão de pedido"_s, dblTipoMovto);
    form->addRow(u"Vendedor Vinculado"_s, vendedor);
    // Index 0 puts the form above the check boxes that montaOpcoes has already placed on this
    // page.
    static_cast<QVBoxLayout *>(pagina->layout())->insertLayout(0, form);
    binder_->bindCombo(dblTipoMovto, u"TIPO_MOVTO_PADRAO"_s);
    binder_->bindCombo(dblVendedor, u"COD_VEND"_s);
    connect(limpar, &QPushButton::clicked, this, [this] {
        tarvo::ui::guarded([this] {
            if (!emEdicao())
                return;
            // The field is changed in the dataset, behind the back of the editors, so the binder
            // has to load again for the combo to show the cleared seller. Outside an edit the
            // click does nothing.
            adodtsUsuarios.FieldByName(u"COD_VEND"_s).Clear();
            binder_->load();
        });
    });
    // Only shows an explanation, so unlike the clear button it needs no open edit.
    connect(detalhes, &QPushButton::clicked, this, [] {
        tarvo::ui::guarded([] {
            db::TRyApplicationContextUserData eu;
            db::TRyApplicationContext::GetUserData(eu);
            MensagemSistema(
                eu.name +
                    u", o vínculo do usuário ao vendedor, acarretará na alteração da forma de"
                    " pesquisa de pedidos e clientes, restringindo o acesso apenas para seus"
                    " próprios clientes, ou seus próprios pedidos.\nEste vínculo influencia na"
                    " utilização das telas de Pedidos, no Relatório Por Vencimento do Contas a"
                    " Receber, e na tela de Consulta de Clientes."_s,
                u"I"_s);
        });
    });
}

// Adds its groups above the closing stretch of the page, in call order, below any check boxes the
// options table has put there.
void TfrmUsuarios::montaGeral()
{
    QWidget *pagina = paginaOpcoes(u"Geral"_s);
    auto *layout = static_cast<QVBoxLayout *>(pagina->layout());
    // The buttons come back through references to the member pointers. Each pair gets its own
    // group box as parent, and Qt makes radio buttons exclusive among siblings, so choosing a menu
    // type does not clear the display type.
    const auto grupoRadios = [&](const QString &titulo, const QString &a, const QString &b,
                                 QRadioButton *&ra, QRadioButton *&rb) {
        auto *g = new QGroupBox(titulo, pagina);
        auto *l = new QHBoxLayout(g);
        ra = new QRadioButton(a, g);
        rb = new QRadioButton(b, g);
        l->addWidget(ra);
        l->addWidget(rb);
        l->addStretch();
        layout->insertWidget(layout->count() - 1, g);
    };
    grupoRadios(u"Tipo de pesquisa e exibição: Razão Social x Nome Fantasia"_s, u"Nome Fantasia"_s,
                u"Razão Social"_s, rdbNomeFantasia, rdbRazaoSocial);
    grupoRadios(u"Tipo Menu"_s, u"Clássico"_s, u"Aprimorado"_s, rdbMenuClassico, rdbMenuAprimorado);
    grpEstilo = new QGroupBox(u"Estilo Menu Aprimorado"_s, pagina);
    auto *estilo = new QHBoxLayout(grpEstilo);
    cbxEstilo = new QComboBox(grpEstilo);
    cbxEstilo->setObjectName(u"cbxEstilo"_s);
    cbxEstilo->setMinimumWidth(220);
    estilo->addWidget(cbxEstilo);
    estilo->addStretch();
    layout->insertWidget(layout->count() - 1, grpEstilo);
    grpCores = new QGroupBox(u"Cores"_s, pagina);
    auto *cores = new QFormLayout(grpCores);
    cbxCorBarra = new QComboBox(grpCores);
    cbxCorBarra->setObjectName(u"cbxCorBarra"_s);
    cbxCorFonte = new QComboBox(grpCores);
    cbxCorFonte->setObjectName(u"cbxCorFonte"_s);
    // The visible name is only the label; the colour value travels as the item's data.
    for (const CorMenu &c : CoresBarraSuperior())
        cbxCorBarra->addItem(c.nome, c.valor);
    for (const CorMenu &c : CoresFonteBarraSuperior())
        cbxCorFonte->addItem(c.nome, c.valor);
    cores->addRow(u"Cor da barra superior"_s, cbxCorBarra);
    cores->addRow(u"Cor da fonte (barra superior)"_s, cbxCorFonte);
    layout->insertWidget(layout->count() - 1, grpCores);
    // The number beside each button is what stands for it in the column: 0 is Nome Fantasia and 1
    // Razão Social, and for the menu 0 is Clássico and 1 Aprimorado. Swapping them would turn
    // round the meaning of rows already stored.
    binder_->bindRadios({{rdbNomeFantasia, 0}, {rdbRazaoSocial, 1}}, u"TIPO_EXIBICAO"_s);
    binder_->bindRadios({{rdbMenuClassico, 0}, {rdbMenuAprimorado, 1}}, u"TIPO_MENU"_s);
    binder_->bindCombo(cbxEstilo, u"ESTILO_MENU"_s);
    binder_->bindCombo(cbxCorBarra, u"COR_BARRA_SUPERIOR"_s);
    binder_->bindCombo(cbxCorFonte, u"COR_FONTE_BARRA_SUPERIOR"_s);
}

// Builds two blocks of the same shape, branches and supervisors, each with its option box above an
// available list, four buttons and a selected list. The page is a plain widget without a scroll
// area, so the lists can take the height that is left.
void TfrmUsuarios::montaVisualizacao()
{
    tbsVisualizacao = new QWidget;
    tbsVisualizacao->setObjectName(u"tbsVisualizacao"_s);
    pgcOpcoes->addTab(tbsVisualizacao, u"...&Visualização Aprimorada..."_s);
    auto *layout = new QVBoxLayout(tbsVisualizacao);
    // The list and group parameters are references to the member pointers, which are null until
    // this runs. acoes must hold four methods in the order include, include all, remove, remove
    // all, because they are matched by index with the button texts and tips.
    const auto bloco = [&](const QString &coluna, QGroupBox *&grupo, const QString &disp,
                           const QString &sel, QListWidget *&lDisp, QListWidget *&lSel,
                           const QString &unidade, const QList<void (TfrmUsuarios::*)()> &acoes) {
        // The options table must list the column exactly once. With no match a null box would go
        // on to the binder and the layout; with two, the first box would be left on the page
        // unbound and outside the layout.
        QCheckBox *caixa = nullptr;
        for (const OpcaoUsuario &o : OpcoesUsuario())
            if (o.coluna == coluna) {
                caixa = new QCheckBox(o.rotulo, tbsVisualizacao);
                caixa->setObjectName(u"dbc"_s + coluna);
            }
        binder_->bindCheck(caixa, coluna);
        // Goes into the same hash as the boxes of montaOpcoes, so a lookup by column finds an
        // option whichever page it is on.
        opcoes.insert(coluna, caixa);
        layout->addWidget(caixa);
        grupo = new QGroupBox(tbsVisualizacao);
        auto *linha = new QHBoxLayout(grupo);
        // Calls to this and the adding of the button column run from left to right, which gives
        // available, buttons, selected. The equal stretch keeps both lists the same width.
        const auto lista = [&](const QString &titulo, QListWidget *&l) {
            auto *col = new QVBoxLayout;
            col->addWidget(new QLabel(titulo, grupo));
            l = new QListWidget(grupo);
            col->addWidget(l);
            linha->addLayout(col, 1);
        };
        lista(disp, lDisp);
        auto *botoes = new QVBoxLayout;
        const QString dicas[] = {u"Incluir "_s + unidade, u"Incluir todos(as) "_s + unidade,
                                 u"Remover "_s + unidade, u"Remover todos(as) "_s + unidade};
        const QString textos[] = {u">"_s, u">>"_s, u"<"_s, u"<<"_s};
        botoes->addStretch();
        for (int i = 0; i < 4; ++i) {
            auto *b = botao(grupo, textos[i], dicas[i]);
            // The click handler keeps its own copy of the method pointer, as acoes is gone by the
            // time a button is pressed.
            const auto f = acoes[i];
            connect(b, &QPushButton::clicked, this,
                    [this, f] { tarvo::ui::guarded([this, f] { (this->*f)(); }); });
            botoes->addWidget(b);
        }
        botoes->addStretch();
        linha->addLayout(botoes);
        lista(sel, lSel);
        layout->addWidget(grupo, 1);
    };
    bloco(u"HABVISFIL"_s, grpFiliais, u"Filiais Disponíveis"_s, u"Filiais Selecionadas"_s,
          grdFiliaisDisponiveis, grdFiliaisSelecionadas, u"filial"_s,
          {&TfrmUsuarios::btnIncluirFilialClick, &TfrmUsuarios::btnIncluirTodasFiliaisClick,
           &TfrmUsuarios::btnRemoverFilialClick, &TfrmUsuarios::btnRemoverTodasFiliaisClick});
    bloco(u"HABVISSUPER"_s, grpSupervisores, u"Supervisores de Vendas Disponíveis"_s,
          u"Supervisores de Vendas Selecionados"_s, grdSupervisoresDisponiveis,
          grdSupervisoresSelecionados, u"supervisor de vendas"_s,
          {&TfrmUsuarios::btnIncluirSupervisorClick,
           &TfrmUsuarios::btnIncluirTodosSupervisoresClick,
           &TfrmUsuarios::btnRemoverSupervisorClick,
           &TfrmUsuarios::btnRemoverTodosSupervisoresClick});
}

void TfrmUsuarios::montaEmail()
{
    tbsEmail = new QWidget;
    tbsEmail->setObjectName(u"tbsEmail"_s);
    pgcOpcoes->addTab(tbsEmail, u"Config. E-Mail"_s);
    auto *layout = new QVBoxLayout(tbsEmail);
    auto *form = new QFormLayout;
    dbeEmailHost = edicao(tbsEmail, u"dbeEmailHost"_s, 360, 250);
    dbeEmailEndereco = edicao(tbsEmail, u"dbeEmailEndereco"_s, 360, 250);
    // Not bound to a column, unlike the other fields of this page, so the binder neither fills it
    // nor writes it to the dataset.
    edtEmailSenha = edicao(tbsEmail, u"edtEmailSenha"_s, 240, 250);
    edtEmailSenha->setEchoMode(QLineEdit::Password);
    edtEmailSenha->setPlaceholderText(u"(inalterada)"_s);
    dbeEmailPorta = edicao(tbsEmail, u"dbeEmailPorta"_s, 90);
    // setValidator does not take ownership; making the edit its parent is what frees the validator
    // with it.
    dbeEmailPorta->setValidator(new QIntValidator(0, 65535, dbeEmailPorta));
    cbxCriptografia = new QComboBox(tbsEmail);
    cbxCriptografia->setObjectName(u"cbxCriptografia"_s);
    cbxCriptografia->setMaximumWidth(120);
    cbxCriptografia->addItem(u"SSL"_s, u"SSL"_s);
    cbxCriptografia->addItem(u"TLS"_s, u"TLS"_s);
    form->addRow(u"Host"_s, dbeEmailHost);
    form->addRow(u"E-Mail"_s, dbeEmailEndereco);
    form->addRow(u"Senha"_s, edtEmailSenha);
    form->addRow(u"Porta"_s, dbeEmailPorta);
    form->addRow(u"Criptografia"_s, cbxCriptografia);
    layout->addLayout(form);
    btnTestarEmail = botao(tbsEmail, u"Testar E-mail"_s, u"Testar E-mail"_s);
    btnTestarEmail->setObjectName(u"btnTestarEmail"_s);
    btnConfigNfe = botao(tbsEmail, u"Atribuir Config. NFe"_s, u"Atribuir Config. NFe"_s);
    btnConfigNfe->setObjectName(u"btnConfigNfe"_s);
    auto *linha = new QHBoxLayout;
    linha->addWidget(btnConfigNfe);
    linha->addWidget(btnTestarEmail);
    linha->addStretch();
    layout->addLayout(linha);
    layout->addStretch();
    binder_->bindText(dbeEmailHost, u"EMAIL_HOST"_s);
    binder_->bindText(dbeEmailEndereco, u"EMAIL_ENDERECO"_s);
    binder_->bindNumber(dbeEmailPorta, u"EMAIL_PORTA"_s, 0);
    binder_->bindCombo(cbxCriptografia, u"EMAIL_CRIPTOGRAFIA"_s);
    connect(btnTestarEmail, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnTestarEmailClick(); }); });
    connect(btnConfigNfe, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnConfigNfeClick(); }); });
}

// Nothing on this page goes through binder_. The widgets are built here and handed to the app
// object, which works on them apart from the user's dataset.
void TfrmUsuarios::montaAppConferencia()
{
    tbsAppConferencia = new QWidget;
    tbsAppConferencia->setObjectName(u"tbsAppConferencia"_s);
    pgcOpcoes->addTab(tbsAppConferencia, u"App RyConf"_s);
    auto *layout = new QVBoxLayout(tbsAppConferencia);
    ckbUsaApp = new QCheckBox(u"Usuário utiliza o App RyConf"_s, tbsAppConferencia);
    ckbUsaApp->setObjectName(u"ckbUsaApp"_s);
    layout->addWidget(ckbUsaApp);
    auto *senha = new QGroupBox(u" Senha de acesso ao App "_s, tbsAppConferencia);
    senha->setObjectName(u"grpSenhaApp"_s);
    auto *ls = new QHBoxLayout(senha);
    ls->addWidget(edicao(senha, u"edtSenha1"_s, 200));
    ls->addWidget(edicao(senha, u"edtSenha2"_s, 200));
    ls->addStretch();
    layout->addWidget(senha);
    const auto grupo = [&](const QString &titulo, const QString &nome, bool supervisor) {
        auto *g = new QGroupBox(titulo, tbsAppConferencia);
        g->setObjectName(nome);
        auto *l = new QHBoxLayout(g);
        auto *conf = new QCheckBox(u"Conferente"_s, g);
        // The group name is added to tell the modules apart, giving ckbConferentegrpRecebimento
        // and ckbConferentegrpInventario. These boxes and the two password edits are not kept in
        // members, so the object names identify them inside their groups; renaming a group renames
        // its boxes too.
        conf->setObjectName(u"ckbConferente"_s + nome);
        l->addWidget(conf);
        if (supervisor) {
            auto *sup = new QCheckBox(u"Supervisor"_s, g);
            sup->setObjectName(u"ckbSupervisor"_s + nome);
            l->addWidget(sup);
        }
        l->addStretch();
        return g;
    };
    auto *modulos = new QHBoxLayout;
    QGroupBox *rec = grupo(u" Recebimento "_s, u"grpRecebimento"_s, true);
    QGroupBox *inv = grupo(u" Inventário "_s, u"grpInventario"_s, true);
    // Label printing has no supervisor role, so its group gets the Conferente box alone.
    QGroupBox *etq = grupo(u" Impressão de Etiquetas "_s, u"grpEtiquetas"_s, false);
    modulos->addWidget(rec);
    modulos->addWidget(inv);
    modulos->addWidget(etq);
    layout->addLayout(modulos);
    layout->addStretch();
    // Must stay last, when all the widgets exist. The four groups have the same type, so a swapped
    // pair would still compile.
    app = new TRyUsuarioAppConferencia(senha, rec, inv, etq, ckbUsaApp, this);
}

// Needs the tabs, the binder and the toolbar with its help action to exist already. The frame is
// created without a parent and is owned by the tab widget once added.
void TfrmUsuarios::montaAcesso()
{
    fraAcesso = new TfraAcessoUsuario(database(), nullptr);
    pgcOpcoes->addTab(fraAcesso, u"...&Acesso..."_s);
    // This box lives in the frame but is bound here, so it follows the user's dataset like the
    // options do.
    binder_->bindCheck(fraAcesso->chkPerfilDesenvolvedor, u"HAB_ADMIN_MORVICREL"_s);
    // The signal comes only when the current tab changes. An edit that starts with this page
    // already in front does not pass through here.
    connect(pgcOpcoes, &QTabWidget::currentChanged, this, [this](int pagina) {
        // Entering the page opens its lists; outside an edit it stays closed and silent.
        if (pgcOpcoes->widget(pagina) == fraAcesso && emEdicao())
            tarvo::ui::guarded([this] { fraAcesso->tbsAcessoEnter(); });
    });
    actAcessoTotal = criaAcaoTemplate(this, u"actAcessoTotal"_s,
                                      u"Acesso Total ao Sistema para o Usuário"_s,
                                      u"Acesso Total ao Sistema para o Usuário"_s,
                                      QKeySequence(Qt::CTRL | Qt::Key_T));
    actCopiaAcesso = criaAcaoTemplate(this, u"actCopiaAcesso"_s, u"Copia Acesso"_s,
                                      u"Copia Acesso"_s, QKeySequence(Qt::CTRL | Qt::Key_U));
    // Each action is inserted just before the help, so the toolbar shows full access, copy, help,
    // in the order of these two calls.
    tlbPrincipal->insertAction(actAjuda, actAcessoTotal);
    tlbPrincipal->insertAction(actAjuda, actCopiaAcesso);
    rebindAction(actAcessoTotal, &TfrmUsuarios::actAcessoTotalExecute);
    rebindAction(actCopiaAcesso, &TfrmUsuarios::actCopiarExecute);
}

// The branch handlers change filiais first and then have preencheListas redraw both lists from it;
// the widgets are only a view. Changing the widgets alone would not alter what is saved.
void TfrmUsuarios::btnIncluirFilialClick()
{
    if (!podeMudarVinculos() || !grdFiliaisDisponiveis->currentItem())
        return;
    // The code comes from the item's UserRole data, not its text. It is appended without a search
    // for duplicates, which relies on the available list not offering a branch already chosen.
    filiais << grdFiliaisDisponiveis->currentItem()->data(Qt::UserRole).toInt();
    preencheListas();
}

void TfrmUsuarios::btnIncluirTodasFiliaisClick()
{
    if (!podeMudarVinculos())
        return;
    // Adds to the links already there instead of replacing them: with 1 chosen and 2 and 3
    // available, filiais becomes 1, 2, 3.
    for (int i = 0; i < grdFiliaisDisponiveis->count(); ++i)
        filiais << grdFiliaisDisponiveis->item(i)->data(Qt::UserRole).toInt();
    preencheListas();
}

void TfrmUsuarios::btnRemoverFilialClick()
{
    if (!podeMudarVinculos() || !grdFiliaisSelecionadas->currentItem())
        return;
    // removeAll takes out every copy of the code, so the branch is gone even if it was in the list
    // more than once.
    filiais.removeAll(grdFiliaisSelecionadas->currentItem()->data(Qt::UserRole).toInt());
    preencheListas();
}

void TfrmUsuarios::btnRemoverTodasFiliaisClick()
{
    if (!podeMudarVinculos())
        return;
    filiais.clear();
    preencheListas();
}

// Unlike a branch, a supervisor is checked against the database before being linked: one without
// sellers in the current company is refused with a message, and the links stay as they were.
void TfrmUsuarios::btnIncluirSupervisorClick()
{
    if (!podeMudarVinculos() || !grdSupervisoresDisponiveis->currentItem())
        return;
    const int sup = grdSupervisoresDisponiveis->currentItem()->data(Qt::UserRole).toInt();
    if (!SupervisorTemVendedores(database(), db::currentCompany(), sup)) {
        MensagemSistema(MensagemSupervisorSemVendedores(), u"E"_s);
        return;
    }
    supervisores << sup;
    preencheListas();
}

// Takes its codes from the database and not from the available list, so it does not depend on what
// the window shows at that moment.
void TfrmUsuarios::btnIncluirTodosSupervisoresClick()
{
    if (!podeMudarVinculos())
        return;
    // Only the supervisors that have sellers; they replace every earlier link.
    const QList<int> comVendedores = SupervisoresComVendedores(database(), db::currentCompany());
    // Leaves before the assignment below, so that an empty answer does not wipe the links already
    // chosen.
    if (comVendedores.isEmpty()) {
        MensagemSistema(MensagemSupervisorSemVendedores(), u"E"_s);
        return;
    }
    // With 3 and 7 linked and sellers found for 3 and 5, the result is 3 and 5: the link to 7 is
    // dropped.
    supervisores = comVendedores;
    preencheListas();
}

// Removing needs no look at the sellers, so a supervisor who no longer has any can still be taken
// out.
void TfrmUsuarios::btnRemoverSupervisorClick()
{
    if (!podeMudarVinculos() || !grdSupervisoresSelecionados->currentItem())
        return;
    supervisores.removeAll(grdSupervisoresSelecionados->currentItem()->data(Qt::UserRole).toInt());
    preencheListas();
}

void TfrmUsuarios::btnRemoverTodosSupervisoresClick()
{
    if (!podeMudarVinculos())
        return;
    supervisores.clear();
    preencheListas();
}

// Tests the account as cadastro() gives it, without asking for an open edit. The outcome comes
// back as text, and that text decides both the kind of message and the field that gets the focus.
void TfrmUsuarios::btnTestarEmailClick()
{
    const CadastroUsuario u = cadastro();
    // Stays empty when there is no row or the user is still being inserted, as there is then no
    // stored user to refer to.
    std::optional<int> usuario;
    if (adodtsUsuarios.Active() && !adodtsUsuarios.IsEmpty() &&
        adodtsUsuarios.State() != db::DatasetState::Insert)
        usuario = adodtsUsuarios.FieldByName(u"COD_USER"_s).AsInteger();
    const QVariant razao = database().scalar(
        u"SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE COD_EMP = ?"_s, {db::currentCompany()});
    // Filled by position, and several members are text, so the order must follow the struct: host,
    // address, password, encryption, port, company name. An empty port becomes 0.
    const TesteEmailUsuario teste{u.emailHost,          u.emailEndereco,
                                  u.emailSenhaDigitada, u.emailCriptografia,
                                  u.emailPorta.toInt(), razao.toString().trimmed()};
    const QString r = TestaEmailUsuario(database(), db::currentCompany(), usuario, teste);
    if (r.isEmpty()) {
        MensagemSistema(u"E-mail configurado com sucesso!"_s, u"I"_s);
        return;
    }
    // The words looked for here are those of the messages returned by TestaEmailUsuario, and the
    // comparison is case sensitive. Rewording a message there can change its kind or the focus
    // here.
    const bool falha = r.startsWith(u"Falha"_s);
    MensagemSistema(r, falha ? u"E"_s : u"I"_s);
    // The host is tried first, so a text with both words goes to the host. A failure naming
    // neither leaves the focus alone; any other message is taken to concern the password.
    if (r.contains(u"host"_s))
        dbeEmailHost->setFocus();
    else if (r.contains(u"endereço"_s))
        dbeEmailEndereco->setFocus();
    else if (!falha)
        edtEmailSenha->setFocus();
}

// Copies only host, port and encryption from the default NFe settings; the address and password
// remain the user's own. Without a default nothing is changed.
void TfrmUsuarios::btnConfigNfeClick()
{
    if (!podeMudarVinculos())
        return;
    const std::optional<ConfigEmailNfe> c = ConfigEmailNfePadrao(database());
    if (!c) {
        MensagemSistema(u"Não existe configuração padrão cadastrada!"_s, u"I"_s);
        return;
    }
    db::Dataset &d = adodtsUsuarios;
    d.FieldByName(u"EMAIL_HOST"_s).SetAsString(c->host);
    d.FieldByName(u"EMAIL_PORTA"_s).SetValue(c->porta);
    d.FieldByName(u"EMAIL_CRIPTOGRAFIA"_s).SetAsString(c->criptografia);
    // The three values went straight into the dataset, so the editors have to be loaded again to
    // show them.
    binder_->load();
}

void TfrmUsuarios::dbePercDescExit()
{
    db::Field &perc = adodtsUsuarios.FieldByName(u"DESC_FORA_LISTA_PERCENT_MAX"_s);
    // A field left empty is accepted, and so is exactly 100; 100.5 gets the message and becomes 0.
    // Outside an edit the field must not be written, so the check stops there.
    if (!emEdicao() || perc.IsNull() || perc.AsFloat() <= 100)
        return;
    MensagemSistema(u"Percentual de desconto não pode ser maior que 100%"_s, u"I"_s);
    perc.SetValue(0.0);
    binder_->load();
    // Brings the clerk back to the edit, since the value is now 0 and not the one typed.
    dbePercDesc->setFocus();
}

} // namespace tarvo::admin::ui
