#include "framework/db/text_collation.h"
#include "sales/ui/frm_cliente_cadastro.h"
#include "sales/ui/frm_cliente_cadastro_shared.h"

#include "framework/app/address_lookups.h"
#include "framework/app/audit_log.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/coordenadas_cliente.h"
#include "sales/mix_ideal_cliente.h"
#include "sales/planilhas_cliente.h"
#include "sales/regras_cliente.h"
#include "sales/ui/janelas_cliente_pedido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace cliente_ui {

int empresa()
{
    return db::currentCompany();
}

QTableWidget *grade(QWidget *parent, const char *name, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setVisible(false);
    return g;
}

QPushButton *botao(QWidget *parent, const char *name, const QString &texto, const QString &hint)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

QTableWidgetItem *celula(const QString &texto, bool editavel)
{
    auto *item = new QTableWidgetItem(texto);
    if (!editavel)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem *marca(const QString &flag)
{
    auto *item = new QTableWidgetItem;
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    item->setCheckState(flag == "S"_L1 ? Qt::Checked : Qt::Unchecked);
    return item;
}

QString flag(const QTableWidgetItem *item)
{
    return item && item->checkState() == Qt::Checked ? u"S"_s : u"N"_s;
}

void soDigitos(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edit));
}

QString textoDe(const QTableWidget *g, int row, int col)
{
    const QTableWidgetItem *i = g->item(row, col);
    return i ? i->text().trimmed() : QString();
}

} // namespace cliente_ui

namespace {

// Two form columns side by side, so that a page fits the window's height.
QFormLayout *duasColunas(QWidget *page, QFormLayout *&direita)
{
    auto *row = new QHBoxLayout(page);
    auto *esquerda = new QFormLayout;
    direita = new QFormLayout;
    row->addLayout(esquerda, 1);
    row->addSpacing(16);
    row->addLayout(direita, 1);
    return esquerda;
}

} // namespace

using namespace cliente_ui;

QLineEdit *TfrmClienteCadastro::texto(QWidget *page, QFormLayout *form, const char *name,
                                      const char *field, const QString &label, int maxLength,
                                      bool upper)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    // A short field (UF, number, CEP) is as wide as what it holds, not the whole column.
    if (maxLength > 0 && maxLength <= 15)
        edit->setMaximumWidth(
            edit->fontMetrics().horizontalAdvance(QString(maxLength + 1, u'M')) + 12);
    form->addRow(label, edit);
    binder_->bindText(edit, QString::fromLatin1(field), upper);
    return edit;
}

QList<QRadioButton *>
TfrmClienteCadastro::opcoes(QFormLayout *form, const char *name, const char *field,
                            const QString &label,
                            const QList<std::pair<QString, QString>> &escolhas)
{
    auto *box = new QWidget(form->parentWidget());
    box->setObjectName(QLatin1String(name));
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    QList<QRadioButton *> botoes;
    QList<QPair<QRadioButton *, QVariant>> valores;
    for (const auto &[texto, valor] : escolhas) {
        auto *b = new QRadioButton(texto, box);
        l->addWidget(b);
        botoes << b;
        valores.append({b, valor});
    }
    l->addStretch(1);
    form->addRow(label, box);
    binder_->bindRadios(valores, QString::fromLatin1(field));
    return botoes;
}

void TfrmClienteCadastro::preencheLista(QComboBox *combo, const QString &sql)
{
    const QSignalBlocker quieto(combo);
    combo->clear();
    combo->addItem(QString(), QVariant());
    try {
        QSqlQuery q = db_.exec(sql, {empresa()});
        while (q.next())
            combo->addItem(q.value(1).toString().trimmed(), q.value(0));
    } catch (const Error &) {
        // A list whose table is not there yet stays empty.
    }
}

void TfrmClienteCadastro::RecarregaListas()
{
    for (const auto &[combo, sql] : std::as_const(listas_))
        preencheLista(combo, sql);
    binder_->load();
}

QComboBox *TfrmClienteCadastro::lookup(QFormLayout *form, const char *name, const char *field,
                                       const QString &label, const QString &sql)
{
    auto *combo = new QComboBox(form->parentWidget());
    combo->setObjectName(QLatin1String(name));
    listas_.append({combo, sql});
    preencheLista(combo, sql);
    form->addRow(label, combo);
    binder_->bindCombo(combo, QString::fromLatin1(field));
    return combo;
}

void TfrmClienteCadastro::build()
{
    binder_ = new ui::DatasetEditorBinder(adodtsClientes, this);
    auto *layout = new QVBoxLayout(tbsDetalhe);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *topo = new QWidget(tbsDetalhe);
    QFormLayout *direita = nullptr;
    QFormLayout *form = duasColunas(topo, direita);
    // The page's own margins are enough: the register must fit a 1280×720 screen.
    topo->layout()->setContentsMargins(0, 0, 0, 0);
    auto *codigo = new QLineEdit(topo);
    codigo->setObjectName(u"dbedtCodigo"_s);
    form->addRow(u"Código"_s, codigo);
    binder_->bindDisplay(codigo, u"COD_CLI"_s);
    QLineEdit *razao = texto(topo, form, "dbedtRazaoSocial", "RAZAO_SOCIAL", u"Razão Social"_s, 50);
    // Leaving the legal name of a new customer gives the trade name.
    connect(razao, &QLineEdit::editingFinished, this, [this] {
        if (adodtsClientes.State() != db::DatasetState::Insert)
            return;
        adodtsClientes.FieldByName(u"NOME_FANTASIA"_s)
            .SetValue(adodtsClientes.FieldByName(u"RAZAO_SOCIAL"_s).AsString().left(30));
        binder_->load();
    });
    texto(topo, form, "dbedtNomeFantasia", "NOME_FANTASIA", u"Nome Fantasia"_s, 30);
    form = direita;
    opcoes(form, "rdgTipoPessoa", "PESSOA_FJ", u"Tipo de Pessoa"_s,
           {{u"Jurídica"_s, u"J"_s}, {u"Física"_s, u"F"_s}});
    QLineEdit *cnpj = texto(topo, form, "dbedtCNPJ", "CNPJ", u"CNPJ/CPF"_s, 18);
    soDigitos(cnpj);
    texto(topo, form, "dbedtIE", "IE", u"IE"_s, 18);
    layout->addWidget(topo);
    pgcCadastro = new QTabWidget(tbsDetalhe);
    pgcCadastro->setObjectName(u"pgcCadastro"_s);
    pgcCadastro->addTab(paginaPrincipal(), u"Principal"_s);
    pgcCadastro->addTab(paginaEnderecos(), u"Endereços"_s);
    pgcCadastro->addTab(paginaComercial(), u"Comercial"_s);
    pgcCadastro->addTab(paginaLogistica(), u"Logística"_s);
    pgcCadastro->addTab(paginaCredito(), u"Crédito"_s);
    pgcCadastro->addTab(paginaFiscal(), u"Fiscal"_s);
    pgcCadastro->addTab(paginaRelacionamento(), u"Relacionamento"_s);
    pgcCadastro->addTab(paginaContatos(), u"Contatos"_s);
    tbsMix_ = paginaMix();
    pgcCadastro->addTab(tbsMix_, u"Mix Ideal"_s);
    layout->addWidget(pgcCadastro, 1);
    connect(pgcCadastro, &QTabWidget::currentChanged, this, [this](int index) {
        if (pgcCadastro->widget(index) == tbsMix_ &&
            adodtsClientes.State() != db::DatasetState::Insert)
            MontaMixIdeal();
    });

    actImprimir = tlbPrincipal->addAction(u"Imprimir"_s);
    actImprimir->setObjectName(u"actImprimir"_s);
    actImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actCoordenadas = tlbPrincipal->addAction(u"Coordenadas"_s);
    actCoordenadas->setObjectName(u"actCoordenadas"_s);
    actLimiteCredito = tlbPrincipal->addAction(u"Limite Crédito "_s);
    actLimiteCredito->setObjectName(u"actLimiteCredito"_s);
    connect(actCoordenadas, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCoordenadasExecute(); }); });
    connect(actImprimir, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            if (adodtsClientes.Active() && !adodtsClientes.IsEmpty() &&
                adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger() > 0)
                ImprimeFichaCadastralCliente(
                    db_, empresa(), adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger(), this);
        });
    });
    connect(actLimiteCredito, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            ui::ModoAbertura modo;
            modo.instancia = ui::ModoAbertura::Instancia::Unica;
            modo.top = 0;
            modo.left = 0;
            QWidget *limites = ui::windowOpener().open(u"TfrmrptrelAtulContCredito"_s, modo);
            if (!limites || limites == this)
                return;
            // The register waits while the limits are updated, then shows them afresh.
            setEnabled(false);
            connect(limites, &QObject::destroyed, this, [this] {
                setEnabled(true);
                ui::guarded([this] { FormShow(); });
            });
        });
    });
    editando(false);
}

QWidget *TfrmClienteCadastro::paginaPrincipal()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsPrincipal"_s);
    QFormLayout *direita = nullptr;
    QFormLayout *form = duasColunas(page, direita);
    texto(page, form, "dbedtEndereco", "ENDERECO", u"Endereço"_s, 60);
    texto(page, form, "dbedtNumero", "NUMERO", u"Número"_s, 6);
    texto(page, form, "dbedtComplemento", "COMPLEMENTO", u"Complemento"_s, 60);
    texto(page, form, "dbedtBairro", "BAIRRO", u"Bairro"_s, 40);
    QLineEdit *cep = texto(page, form, "dbedtCEP", "CEP", u"CEP"_s, 8);
    soDigitos(cep);
    btnBuscaCEP =
        botao(page, "btnBuscaCEP", u"Pesquisar CEP"_s, u"Pesquisa endereço através do CEP"_s);
    form->addRow(QString(), btnBuscaCEP);
    connect(btnBuscaCEP, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnBuscaCEPClick(); }); });
    QComboBox *cidade = lookup(form, "dblcbbCidade", "CIDADE", u"Cidade"_s,
                               u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ?"
                               " ORDER BY DESCRICAO"_s +
                                   db::textCollationClause(db_.engine()));
    QLineEdit *uf = texto(page, form, "dbedtUF", "UF", u"UF"_s, 2);
    binder_->setLocked(u"UF"_s, true);
    // Choosing a city copies its state.
    connect(cidade, &QComboBox::activated, this, [this, uf, cidade] {
        if (!emEdicao())
            return;
        const QVariant e = db_.scalar(u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND"
                                      " COD_CID = ?"_s,
                                      {empresa(), cidade->currentData()});
        adodtsClientes.FieldByName(u"UF"_s).SetValue(e.toString().trimmed());
        uf->setText(e.toString().trimmed());
    });
    form = direita;
    texto(page, form, "dbedtTelefones", "TELEFONES", u"Telefones"_s, 30);
    texto(page, form, "dbedtFax", "FAX", u"Fax"_s, 15);
    texto(page, form, "dbedtCelular", "CELULAR", u"Celular"_s, 15);
    texto(page, form, "dbedtContato", "SITE", u"Contato"_s, 80);
    texto(page, form, "dbedtEmail", "EMAIL", u"E-mail"_s, 80, false);
    texto(page, form, "dbedtRG", "RG", u"RG"_s, 15);
    grpIdInstalacao = new QGroupBox(u"Tarvo"_s, page);
    grpIdInstalacao->setObjectName(u"grpTarvo"_s);
    auto *idLayout = new QFormLayout(grpIdInstalacao);
    auto *id = new QLineEdit(grpIdInstalacao);
    id->setObjectName(u"dbedtIdCliente"_s);
    id->setMaxLength(8);
    soDigitos(id);
    idLayout->addRow(u"ID"_s, id);
    binder_->bindText(id, u"ID_CLIENTE"_s);
    form->addRow(grpIdInstalacao);
    grpIdInstalacao->setVisible(false);
    auto *logAlt = botao(page, "btnLogAlt", u"Log Alt"_s, QString());
    form->addRow(u"Auditoria"_s, logAlt);
    connect(logAlt, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!adodtsClientes.Active() || adodtsClientes.IsEmpty())
                return;
            const QString quem =
                adodtsClientes.FieldByName(u"USUARIO_TROCA_VEND_MASSA"_s).AsString().trimmed();
            if (quem.isEmpty()) {
                MensagemSistema(u"Não há registros de alteração de vendedor em massa para este"
                                " cliente."_s,
                                u"I"_s);
                return;
            }
            const QDateTime quando =
                db::toDateTime(adodtsClientes.FieldByName(u"DATA_TROCA_VEND_MASSA"_s).Value());
            MensagemSistema(u"Última alteração de vendedor em massa foi realizada em "_s +
                                quando.toString(u"dd/MM/yyyy hh:mm:ss"_s) + u" por "_s + quem +
                                u"."_s,
                            u"I"_s);
        });
    });
    return page;
}

QWidget *TfrmClienteCadastro::paginaEnderecos()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsEnderecos"_s);
    auto *layout = new QVBoxLayout(page);
    const QStringList titulos{u"Código"_s,      u"Apelido"_s, u"Endereço"_s, u"Número"_s,
                              u"Complemento"_s, u"Bairro"_s,  u"CEP"_s,      u"Cidade"_s,
                              u"UF"_s,          u"Padrão"_s,  u"Ativo"_s};
    layout->addWidget(new QLabel(u"Entrega"_s, page));
    grdEntrega = grade(page, "grdEntrega", titulos);
    layout->addWidget(grdEntrega);
    layout->addWidget(new QLabel(u"Cobrança"_s, page));
    grdCobranca = grade(page, "grdCobranca", titulos);
    layout->addWidget(grdCobranca);
    for (QTableWidget *g : {grdEntrega, grdCobranca})
        EditaPorLista(g, 7, [this] { return CidadesDaEmpresa(db_); });
    auto *botoes = new QHBoxLayout;
    auto *adicionar =
        botao(page, "btnAdicionarEndereco", u"Adicionar"_s, u"Adicionar novo endereço"_s);
    auto *remover = botao(page, "btnRemoverEndereco", u"Remover"_s, u"Remover endereço"_s);
    auto *padrao =
        botao(page, "btnDefinirPadrao", u"Definir Padrão"_s, u"Definir endereço como padrão"_s);
    auto *mover = botao(page, "btnMoverEndereco", u"Mover"_s,
                        u"Move endereço de entrega para endereço de cobrança"_s);
    auto *copiar = botao(page, "btnCopiarEndereco", u"Copiar"_s,
                         u"Copia endereço de entrega ara endereço de cobrança"_s);
    auto *exportar =
        botao(page, "btnExportarEnderecos", u"Exportar"_s, u"Exportar endereços para Excel"_s);
    for (QPushButton *b : {adicionar, remover, padrao, mover, copiar, exportar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    auto *legenda =
        new QLabel(u"* Endereço destacado em negrito corresponde ao endereço padrão."_s, page);
    layout->addWidget(legenda);
    // Which grid the user worked in last decides the address of the buttons.
    auto atual = [this]() -> std::pair<QTableWidget *, int> {
        const bool cobranca = grdCobranca->hasFocus() ||
                              (grdCobranca->currentRow() >= 0 && grdEntrega->currentRow() < 0);
        QTableWidget *g = cobranca ? grdCobranca : grdEntrega;
        return {g, enderecoAtual(g)};
    };
    const auto acao = [this](const std::function<void()> &f) {
        return [this, f] {
            ui::guarded([this, f] {
                if (!emEdicao())
                    return;
                leEnderecos();
                f();
                mostraEnderecos();
            });
        };
    };
    connect(adicionar, &QPushButton::clicked, this, acao([this] {
                if (enderecos_.isEmpty())
                    enderecos_ = CriaEnderecosPrincipais(registro());
                EnderecoCliente e;
                e.codigo = ProximoCodigoEndereco(enderecos_);
                enderecos_ << e;
            }));
    connect(remover, &QPushButton::clicked, this, acao([this, atual] {
                if (auto r = RemoveEndereco(enderecos_, atual().second))
                    MensagemSistema(r->mensagem, r->tipo);
            }));
    connect(padrao, &QPushButton::clicked, this,
            acao([this, atual] { DefinePadrao(enderecos_, atual().second); }));
    connect(mover, &QPushButton::clicked, this, acao([this, atual] {
                if (auto r = MoveEndereco(enderecos_, atual().second))
                    MensagemSistema(r->mensagem, r->tipo);
            }));
    connect(copiar, &QPushButton::clicked, this,
            acao([this, atual] { CopiaEndereco(enderecos_, atual().second); }));
    connect(exportar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExportarEnderecosClick(); }); });
    return page;
}

QWidget *TfrmClienteCadastro::paginaComercial()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsComercial"_s);
    QFormLayout *direita = nullptr;
    QFormLayout *form = duasColunas(page, direita);
    lookup(form, "dblcbbAtividade", "ATIVIDADE", u"Atividade"_s,
           u"SELECT COD_ATIV, DESCRICAO FROM TATIVIDADES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s +
               db::textCollationClause(db_.engine()));
    auto *desconto = new QLineEdit(page);
    desconto->setObjectName(u"dbedtDesconto"_s);
    form->addRow(u"Desconto"_s, desconto);
    binder_->bindNumber(desconto, u"DESCONTO"_s, 2);
    const QString vendedores = app::SqlVendedoresPorNome(db_, false);
    lookup(form, "dblcbbVendedor", "VENDEDOR", u"Vendedor 1"_s, vendedores);
    lookup(form, "dblcbbVendedor2", "VENDEDOR2", u"Vendedor 2"_s, vendedores);
    lookup(form, "dblcbbVendedor3", "VENDEDOR3", u"Vendedor 3"_s, vendedores);
    auto *setor = new QLineEdit(page);
    setor->setObjectName(u"dbedtSetor"_s);
    form->addRow(u"Setor"_s, setor);
    binder_->bindNumber(setor, u"COD_SETOR"_s, 0);
    // The relational document on the customer's orders, and the tag of its own.
    const QList<std::pair<QString, QString>> simNao{{u"Sim"_s, u"S"_s}, {u"Não"_s, u"N"_s}};
    opcoes(form, "rdgDocRelacional", "INF_DOC_RELACIONAL", u"Exibe documento relacional"_s, simNao);
    QRadioButton *personalizado =
        opcoes(form, "rdgDocRelacionalPersonalizado", "INF_DOC_RELACIONAL_PERSONALIZADO",
               u"Exibe doc relacional em tag especifica"_s, simNao)
            .first();
    texto(page, form, "dbedtTagDocRelacional", "TAG_DOC_RELACIONAL_PERSONALIZADO",
          u"TAG doc relacional especifica"_s, 10);
    // The tag is typed only while its own tag is chosen.
    binder_->setLocked(u"TAG_DOC_RELACIONAL_PERSONALIZADO"_s, true);
    connect(personalizado, &QRadioButton::toggled, this, [this](bool sim) {
        binder_->setLocked(u"TAG_DOC_RELACIONAL_PERSONALIZADO"_s, !sim);
        binder_->updateEditable();
    });
    form = direita;
    auto *visita = new QComboBox(page);
    visita->setObjectName(u"dbcbbVisita"_s);
    visita->addItem(QString(), QVariant());
    for (const char *d : {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA",
                          "SEXTA-FEIRA", "SÁBADO", "DOMINGO", "TELEFONE", "INTERNO"})
        visita->addItem(QString::fromUtf8(d), QString::fromUtf8(d));
    form->addRow(u"Atend.Padrão"_s, visita);
    binder_->bindCombo(visita, u"VISITA"_s);
    lookup(form, "dblcbbFilial", "FILGERNF", u"Fil.Pdr.Ped"_s,
           u"SELECT COD_DIV, '00' || COD_DIV || '-' || RAZAO_SOCIAL FROM TDIVISAO"
           " WHERE COD_EMP = ? ORDER BY COD_DIV"_s);
    lookup(form, "dblcbbPromotor", "PROMOTOR", u"Promotor"_s,
           u"SELECT COD_PROMOTOR, NOME FROM VD_PROMOTOR WHERE COD_EMP = ? ORDER BY NOME"_s +
               db::textCollationClause(db_.engine()));
    lookup(form, "dblcbbListaPreco", "COD_LSTPRC", u"Lst. de Preço"_s,
           u"SELECT COD_LSTPRC, COD_LSTPRC || ' - ' || COALESCE(DESCRICAO, '') FROM VD_LISTAPRECO"
           " WHERE COD_EMP = ? ORDER BY COD_LSTPRC"_s);
    lookup(form, "dblcbbClassificacao", "COD_CLASS", u"Classificação"_s,
           u"SELECT COD_CLASS, COD_CLASS || ' - ' || DESCRICAO FROM VD_CLASSCLI"
           " WHERE COD_EMP = ? ORDER BY COD_CLASS"_s);
    lookup(form, "dblcbbRede", "REDE", u"Rede"_s,
           u"SELECT CODIGO, DESCRICAO FROM TREDES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s +
               db::textCollationClause(db_.engine()));
    texto(page, form, "dbedtObsPedido", "OBS_PED_VENDA", u"Obs.Pedido"_s, 100);
    auto *explica = new QLabel(u"Permite informar um número de documento relacional \n(ex.: pedido"
                               " de compra do cliente) \nno pedido de venda que será transportado"
                               " a NFe na tag <xPed >"_s,
                               page);
    explica->setTextFormat(Qt::PlainText);
    form->addRow(QString(), explica);
    return page;
}

QWidget *TfrmClienteCadastro::paginaLogistica()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsLogistica"_s);
    QFormLayout *direita = nullptr;
    QFormLayout *form = duasColunas(page, direita);
    const QString itinerarios =
        u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNDES"_s +
        db::textCollationClause(db_.engine());
    QComboBox *itn =
        lookup(form, "dblcbbItinerario", "ITNCOD", u"Itinerário Principal"_s, itinerarios);
    auto *seq = new QLineEdit(page);
    seq->setObjectName(u"dbedtSeqEntrega"_s);
    form->addRow(u"Sequência"_s, seq);
    binder_->bindNumber(seq, u"SEQ_ENTREGA"_s, 0);
    QComboBox *itn2 =
        lookup(form, "dblcbbItinerarioSec", "ITNCOD_SEC", u"Itinerário Secundário"_s, itinerarios);
    auto *seq2 = new QLineEdit(page);
    seq2->setObjectName(u"dbedtSeqEntregaSec"_s);
    form->addRow(u"Sequência"_s, seq2);
    binder_->bindNumber(seq2, u"SEQ_ENTREGA_SEC"_s, 0);
    for (const auto &[combo, edit, principal] :
         {std::tuple{itn, seq, true}, std::tuple{itn2, seq2, false}}) {
        const bool p = principal;
        // After the binder's own handler, so the field holds the choice.
        connect(combo, &QComboBox::activated, this,
                [this, p] { ui::guarded([this, p] { ItinerarioEscolhido(p); }); });
        connect(edit, &QLineEdit::editingFinished, this,
                [this, p] { ui::guarded([this, p] { SequenciaDeixada(p); }); });
    }
    texto(page, form, "dbedtDadosEntrega", "DADOS_ENTREGA", u"Dados Adicionais de entrega"_s, 25);
    for (int i = 1; i <= 4; ++i) {
        auto *h = texto(
            page, form, QByteArray("dbedtHorario" + QByteArray::number(i)).constData(),
            QByteArray("HORARIO_ENTREGA_" + QByteArray::number(i)).constData(),
            i % 2 ? (i == 1 ? u"1º Intervalo de Entrega de"_s : u"2º Intervalo de Entrega de"_s)
                  : u"até"_s,
            5, false);
        h->setInputMask(u"99:99;_"_s);
    }
    auto *limpar = botao(page, "btnLimparHorarios", u"Limpar"_s, u"Limpa o Horário de Entrega"_s);
    form->addRow(QString(), limpar);
    connect(limpar, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!emEdicao() ||
                !ConfirmacaoSistema(u"Deseja limpar todos os campos de intervalo de entrega?"_s,
                                    u"N"_s))
                return;
            for (int i = 1; i <= 4; ++i)
                adodtsClientes.FieldByName(u"HORARIO_ENTREGA_"_s + QString::number(i))
                    .SetValue(QVariant());
            binder_->load();
        });
    });
    opcoes(form, "rdgEtiquetaGS1", "IMP_ETIQUETA_GS1_128",
           u"Imprime Etiqueta GS1-28 (Pedido de venda com ZodeZev)"_s,
           {{u"Sim "_s, u"S"_s}, {u"Não "_s, u"N"_s}});
    form = direita;
    auto *tempo = new QLineEdit(page);
    tempo->setObjectName(u"dbedtTempoServico"_s);
    form->addRow(u"Tempo de Serviço (minutos)"_s, tempo);
    binder_->bindNumber(tempo, u"TEMPO_SERVICO"_s, 0);
    lookup(form, "dblcbbTabFrete", "TAB_FRETE", u"Tabela de Frete"_s,
           u"SELECT COD_FRETE, DESCRICAO FROM LG_TABELA_FRETE WHERE COD_EMP = ?"
           " ORDER BY DESCRICAO"_s +
               db::textCollationClause(db_.engine()));
    auto *lat = new QLineEdit(page);
    lat->setObjectName(u"dbedtLatitude"_s);
    form->addRow(u"Latitude "_s, lat);
    binder_->bindDisplay(lat, u"LATITUDE"_s);
    auto *lon = new QLineEdit(page);
    lon->setObjectName(u"dbedtLongitude"_s);
    form->addRow(u"Longitude"_s, lon);
    binder_->bindDisplay(lon, u"LONGITUDE"_s);
    auto *log = new QLineEdit(page);
    log->setObjectName(u"dbedtLogCoordenadas"_s);
    form->addRow(u"Log de Atualização"_s, log);
    binder_->bindDisplay(log, u"LOG_COORDENADAS"_s);
    auto *atualiza = botao(page, "btnAtualizaCoordenadas", u"Atualiza Coordenadas"_s, {});
    form->addRow(QString(), atualiza);
    connect(atualiza, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAtualizaCoordenadasClick(); }); });
    return page;
}

QWidget *TfrmClienteCadastro::paginaCredito()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsCredito"_s);
    tbsCredito_ = page;
    QFormLayout *direita = nullptr;
    QFormLayout *form = duasColunas(page, direita);
    auto *ativo = new QCheckBox(u"Ativo"_s, page);
    ativo->setObjectName(u"dbckbAtivo"_s);
    form->addRow(QString(), ativo);
    binder_->bindCheck(ativo, u"ATIVO"_s);
    QComboBox *cpg =
        lookup(form, "dblcbbCPG", "CPG", u"Condição de Pagamento"_s,
               u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY DESCRICAO"_s +
                   db::textCollationClause(db_.engine()));
    connect(cpg, &QComboBox::activated, this,
            [this] { ui::guarded([this] { CondicaoPagamentoDeixada(u"CPG"_s); }); });
    auto *flagCredito = new QCheckBox(u"Controle de Crédito"_s, page);
    flagCredito->setObjectName(u"dbckbControleCredito"_s);
    form->addRow(QString(), flagCredito);
    binder_->bindCheck(flagCredito, u"FLAG"_s);
    const auto numero = [&](const char *name, const char *field, const QString &label, int dec) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        form->addRow(label, e);
        binder_->bindNumber(e, QString::fromLatin1(field), dec);
        return e;
    };
    numero("dbedtQtdTitVcd", "CLIQTDTITVCDBLQ", u"Qtd. títulos vencidos permitidos"_s, 0);
    numero("dbedtQtdTitAbe", "CLIQTDTITABEBLQ", u"Qtd. títulos em aberto permitidos"_s, 0);
    numero("dbedtVlrTitAbe", "CLIVLRTITABEBLQ", u"Valor total de títulos em aberto permitidos"_s, 2)
        ->setEnabled(false);
    numero("dbedtVlrTitVcd", "CLIVLRTITVCDBLQ", u"Valor total de títulos vencidos permitidos"_s, 2)
        ->setEnabled(false);
    form = direita;
    // Four-digit years: a two-digit mask cannot tell 1930 from 2030.
    auto *validade = new QLineEdit(page);
    validade->setObjectName(u"dbedtDataValidade"_s);
    validade->setInputMask(u"99/99/9999;_"_s);
    dbedtValidade_ = validade;
    form->addRow(u"Data de Validade"_s, validade);
    binder_->bindDisplay(validade, u"CLIDATVLDLIMCRD"_s);
    connect(validade, &QLineEdit::textEdited, this, [this, validade] {
        if (!emEdicao() || !creditoAlteravel_)
            return;
        const QDate d = QDate::fromString(validade->text(), u"dd/MM/yyyy"_s);
        if (d.isValid())
            adodtsClientes.FieldByName(u"CLIDATVLDLIMCRD"_s).SetValue(d);
        else if (validade->text().remove(u'/').trimmed().isEmpty())
            adodtsClientes.FieldByName(u"CLIDATVLDLIMCRD"_s).SetValue(QVariant());
    });
    numero("dbedtValorLimite", "CLIVLRLIMCRD", u"Valor do Limite"_s, 2);
    QComboBox *cpgFabricante =
        lookup(form, "dblcbbCPGFabricante", "CPG_FABRIC_EXCLUSIVO",
               u"Condição de Pagamento (Fabricante Exclusivo)"_s,
               u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY DESCRICAO"_s +
                   db::textCollationClause(db_.engine()));
    connect(cpgFabricante, &QComboBox::activated, this, [this] {
        ui::guarded([this] { CondicaoPagamentoDeixada(u"CPG_FABRIC_EXCLUSIVO"_s); });
    });
    auto *botoes = new QHBoxLayout;
    auto *limpar = botao(page, "btnLimparValidade", u"Limpar"_s,
                         u"Limpa a data de validade do limite de crédito"_s);
    auto *consultas = botao(page, "btnHistoricoConsultas", u"Histórico das Consultas"_s, {});
    btnConfiguracaoAvancada =
        botao(page, "btnConfiguracaoAvancada", u"Configuração Avançada"_s, {});
    auto *historico = botao(page, "btnHistoricoCliente", u"Histórico do Cliente"_s, {});
    for (QPushButton *b : {limpar, consultas})
        botoes->addWidget(b);
    // A second row keeps the page within the register's width.
    auto *janelas = new QHBoxLayout;
    for (QPushButton *b : {btnConfiguracaoAvancada, historico})
        janelas->addWidget(b);
    janelas->addStretch(1);
    connect(btnConfiguracaoAvancada, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!adodtsClientes.Active() || adodtsClientes.IsEmpty())
                return;
            // It writes into the record being edited; browsing, it only shows.
            ConfiguracaoAvancadaCliente(db_, empresa(), adodtsClientes, this);
            binder_->load();
        });
    });
    botoes->addStretch(1);
    // Across the label's column too: beside the long labels they would widen the page.
    form->addRow(botoes);
    form->addRow(janelas);
    btnLimparValidade_ = limpar;
    connect(limpar, &QPushButton::clicked, this, [this] {
        if (emEdicao() && creditoAlteravel_) {
            adodtsClientes.FieldByName(u"CLIDATVLDLIMCRD"_s).SetValue(QVariant());
            binder_->load();
        }
    });
    connect(consultas, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (adodtsClientes.Active() && !adodtsClientes.IsEmpty())
                ExibeHistoricoConsultasCredito(
                    db_, empresa(), adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger(), this);
        });
    });
    connect(historico, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (adodtsClientes.Active() && !adodtsClientes.IsEmpty())
                ExibeBloqueioVendaCliente(db_, empresa(),
                                          adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger(),
                                          u" :: Histórico do Cliente :: "_s, QString(), this);
        });
    });
    lookup(form, "dblcbbGrupoEconomico", "GRUPO_ECONOMICO", u"Grupo Econômico"_s,
           u"SELECT CODIGO, DESCRICAO FROM TGRUPO_ECONOMICO WHERE COD_EMP = ?"
           " ORDER BY DESCRICAO"_s +
               db::textCollationClause(db_.engine()));
    return page;
}

QWidget *TfrmClienteCadastro::paginaFiscal()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsFiscal"_s);
    auto *layout = new QHBoxLayout(page);
    auto *esquerda = new QWidget(page);
    auto *form = new QFormLayout(esquerda);
    auto *tipo = new QComboBox(esquerda);
    tipo->setObjectName(u"dbcbbTipoVenda"_s);
    tipo->addItem(QString(), QVariant());
    tipo->addItem(u"0-GERAÇÃO AUTOMÁTICA DE N.F."_s, u"0"_s);
    tipo->addItem(u"1-GERAÇÃO INDIVIDUAL DE N.F."_s, u"1"_s);
    tipo->addItem(u"2-CLIENTE C/ PENDÊNCIA FISCAL"_s, u"2"_s);
    form->addRow(u"Tipo Venda"_s, tipo);
    binder_->bindCombo(tipo, u"TIPO_VENDA"_s);
    lookup(form, "dblcbbCFOP", "CFOP", u"CFOP"_s,
           u"SELECT COD_CFO, COD_FISCAL || ' - ' || DESCRICAO FROM TCFO WHERE COD_EMP = ?"
           " ORDER BY COD_FISCAL"_s);
    auto *epp = new QCheckBox(u"EPP-ME"_s, esquerda);
    epp->setObjectName(u"dbckbEPPME"_s);
    form->addRow(QString(), epp);
    binder_->bindCheck(epp, u"EPP_ME"_s);
    texto(esquerda, form, "dbedtCodIntCtb", "COD_INTCTB", u"Cód. Int. CTB"_s, 15);
    texto(esquerda, form, "dbedtObsFiscal", "OBS_FISCAL", u"Observação Fiscal"_s, 200);
    auto *contribuinte = new QCheckBox(u"Contribuinte ICMS (que possui IE ou Isento)"_s, esquerda);
    contribuinte->setObjectName(u"dbckbContribuinteICMS"_s);
    contribuinte->setToolTip(u"Caso desmarcado, envia 9 - Não Contribuinte no campo indIEDest"
                             " da Nota Fiscal Eletrônica"_s);
    form->addRow(QString(), contribuinte);
    binder_->bindCheck(contribuinte, u"CONTRIBUINTE_ICMS"_s);
    auto *frete = new QComboBox(esquerda);
    frete->setObjectName(u"dbcbbTipoFrete"_s);
    frete->addItem(QString(), QVariant());
    frete->addItem(u"Emitente"_s, 1);
    frete->addItem(u"Destinatário/Remetente"_s, 2);
    frete->addItem(u"Terceiros"_s, 3);
    frete->addItem(u"Sem Frete"_s, 4);
    form->addRow(u"Tipo do Frete"_s, frete);
    binder_->bindCombo(frete, u"TIPO_FRETE"_s);
    auto *suframa = new QLineEdit(esquerda);
    suframa->setObjectName(u"dbedtSuframa"_s);
    form->addRow(u"Inscrição SUFRAMA"_s, suframa);
    binder_->bindNumber(suframa, u"INSCRICAO_SUFRAMA"_s, 0);
    auto *mei = new QCheckBox(u"MEI"_s, esquerda);
    mei->setObjectName(u"dbckbMEI"_s);
    form->addRow(QString(), mei);
    binder_->bindCheck(mei, u"MEI"_s);
    texto(esquerda, form, "dbedtIdEstrangeiro", "ID_ESTRANGEIRO", u"Identificação"_s, 20);
    layout->addWidget(esquerda, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(new QLabel(u"Leis Fiscais"_s, page));
    grdLeis = grade(page, "grdLeis", {u"Código"_s, u"Nº Decreto/Lei"_s, u"Observação"_s});
    direita->addWidget(grdLeis);
    cbbLei_ = new QComboBox(page);
    cbbLei_->setObjectName(u"dblcbbLei"_s);
    direita->addWidget(cbbLei_);
    auto *botoes = new QHBoxLayout;
    auto *adicionar = botao(page, "btnAdicionarLei", u"Adicionar"_s, QString());
    auto *remover = botao(page, "btnRemoverLei", u"Remover"_s, QString());
    botoes->addWidget(adicionar);
    botoes->addWidget(remover);
    botoes->addStretch(1);
    direita->addLayout(botoes);
    layout->addLayout(direita, 1);
    connect(adicionar, &QPushButton::clicked, this, [this] {
        if (emEdicao() && cbbLei_->currentData().isValid()) {
            leis_ << cbbLei_->currentData().toInt();
            carregaLados();
        }
    });
    connect(remover, &QPushButton::clicked, this, [this] {
        if (emEdicao() && grdLeis->currentRow() >= 0) {
            leis_.removeAt(grdLeis->currentRow());
            carregaLados();
        }
    });
    return page;
}

QWidget *TfrmClienteCadastro::paginaRelacionamento()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsRelacionamento"_s);
    auto *layout = new QVBoxLayout(page);
    mmPosts = new QPlainTextEdit(page);
    mmPosts->setObjectName(u"mmPosts"_s);
    mmPosts->setReadOnly(true);
    layout->addWidget(mmPosts, 1);
    mmNovoPost = new QPlainTextEdit(page);
    mmNovoPost->setObjectName(u"mmNovoPost"_s);
    mmNovoPost->setPlaceholderText(u"Insira aqui um novo post sobre o cliente"_s);
    mmNovoPost->setMaximumHeight(80);
    layout->addWidget(mmNovoPost);
    auto *adicionar =
        botao(page, "btnAdicionarPost", u"Adicionar"_s, u"Adicionar novo post sobre o cliente"_s);
    btnManutencaoPosts =
        botao(page, "btnManutencaoPosts", u"Manutenção"_s, u"Manutenção dos posts do cliente"_s);
    btnManutencaoPosts->setVisible(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(adicionar);
    botoes->addWidget(btnManutencaoPosts);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    connect(adicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarPostClick(); }); });
    connect(btnManutencaoPosts, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnManutencaoPostsClick(); }); });
    return page;
}

QWidget *TfrmClienteCadastro::paginaContatos()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsContatos"_s);
    auto *layout = new QVBoxLayout(page);
    grdContatos = grade(page, "grdContatos",
                        {u"Nome"_s, u"Telefone"_s, u"E-mail"_s, u"Comercial"_s, u"Financeiro"_s,
                         u"Fiscal"_s, u"Login"_s, u"ID Referência"_s, u"ID Loja"_s});
    EditaPorLista(grdContatos, 8, [this] { return LojasPrestaShop(db_); });
    layout->addWidget(grdContatos, 1);
    auto *botoes = new QHBoxLayout;
    auto *adicionar = botao(page, "btnAdicionarContato", u"Adicionar"_s, QString());
    auto *remover = botao(page, "btnRemoverContato", u"Remover"_s, QString());
    auto *exportar =
        botao(page, "btnExportarContatos", u"Exportar"_s, u"Exportar contatos para Excel"_s);
    for (QPushButton *b : {adicionar, remover, exportar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    connect(adicionar, &QPushButton::clicked, this, [this] {
        if (!emEdicao())
            return;
        leContatos();
        contatos_ << ContatoCliente{};
        mostraContatos();
        grdContatos->setCurrentCell(int(contatos_.size()) - 1, 0);
    });
    connect(remover, &QPushButton::clicked, this, [this] {
        if (!emEdicao() || grdContatos->currentRow() < 0)
            return;
        leContatos();
        contatos_.removeAt(grdContatos->currentRow());
        mostraContatos();
    });
    connect(exportar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExportarContatosClick(); }); });
    return page;
}

QWidget *TfrmClienteCadastro::paginaMix()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsMixIdeal"_s);
    auto *layout = new QVBoxLayout(page);
    trvMixIdeal = new QTreeWidget(page);
    trvMixIdeal->setObjectName(u"trvMixIdeal"_s);
    trvMixIdeal->setHeaderLabel(u"Mix Ideal"_s);
    layout->addWidget(trvMixIdeal);
    return page;
}

} // namespace tarvo::sales
