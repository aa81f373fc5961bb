// The handheld register's child-list pages, lookups and organogram.

#include "salesforce/ui/frm_cadastro_pdas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/cadastro_pdas.h"
#include "salesforce/estrutura_pdas.h"
#include "salesforce/tdm_pda.h"
#include "salesforce/ui/grade_servicos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QCheckBox *marcaSN(const QString &texto, const char *sim = "S", const char *nao = "N")
{
    auto *c = new QCheckBox(texto);
    c->setProperty("sim", QString::fromLatin1(sim));
    c->setProperty("nao", QString::fromLatin1(nao));
    return c;
}

QTableWidget *grade(const QStringList &titulos, const QString &nome)
{
    auto *g = new QTableWidget(0, titulos.size());
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

QPushButton *botao(const QString &texto, const QString &nome)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(nome);
    return b;
}

QComboBox *lista(db::Database &db, const QString &sql, const QVariantList &valores,
                 bool comVazio = true)
{
    auto *c = new QComboBox;
    if (comVazio)
        c->addItem(QString(), QString());
    try {
        QSqlQuery q = db.exec(sql, valores);
        while (q.next())
            c->addItem(q.value(1).toString().trimmed(), q.value(0).toString().trimmed());
    } catch (const Error &) {
        // A lookup whose table this database lacks stays empty.
    }
    return c;
}

QWidget *emLinha(std::initializer_list<QWidget *> ws)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget *x : ws)
        h->addWidget(x);
    h->addStretch(1);
    return w;
}

QWidget *formulario2(std::initializer_list<std::pair<QString, QWidget *>> linhas)
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    for (const auto &[rotulo, campo] : linhas)
        rotulo.isEmpty() ? f->addRow(campo) : f->addRow(rotulo, campo);
    return p;
}

QSpinBox *faixa(int minimo, int maximo, int passo = 1)
{
    auto *s = new QSpinBox;
    s->setRange(minimo, maximo);
    s->setSingleStep(passo);
    return s;
}

} // namespace

QWidget *TfrmCadastroPdas::paginaSincronizacao()
{
    grdHorarios = grade({u"Hora Program."_s}, u"grdHorarios"_s);
    grdHorarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    edtHorario = new QTimeEdit;
    edtHorario->setDisplayFormat(u"HH:mm"_s);
    auto *novo = botao(u"Novo"_s, u"btnNovoHorario"_s);
    auto *exclui = botao(u"Excluir"_s, u"btnExcluiHorario"_s);
    connect(novo, &QPushButton::clicked, this, [this] { ui::guarded([this] { IncluiHorario(); }); });
    connect(exclui, &QPushButton::clicked, this, [this] {
        if (editando_ && grdHorarios->currentRow() >= 0)
            grdHorarios->removeRow(grdHorarios->currentRow());
    });
    auto *p = new QWidget;
    auto *v = new QVBoxLayout(p);
    v->addWidget(liga(u"SINC_AUTO"_s, marcaSN(u"Hab. Sinc. Programada"_s)));
    v->addWidget(emLinha({edtHorario, novo, exclui}));
    v->addWidget(grdHorarios, 1);
    return p;
}

QWidget *TfrmCadastroPdas::paginaProntaEntrega()
{
    const QVariantList empresa{db::currentCompany()};
    auto *filial = listaDoModulo(dm_->adodtsLckFilial, u"COD_DIV"_s, u"RAZAO_SOCIAL"_s);
    const QString tratamentos = u"SELECT COD_TRAT_FISC, CAST(COD_TRAT_FISC AS VARCHAR(10)) || ' - ' ||"
                                " DESCRICAO || ' (CFOP ' || COALESCE(COD_FISCAL, '') || ')'"
                                " FROM NF_TRAT_FISC WHERE COD_EMP = ? ORDER BY COD_TRAT_FISC"_s;
    auto *uf = new QLineEdit;
    uf->setMaxLength(2);
    uf->setMaximumWidth(60);
    connect(filial, &QComboBox::currentIndexChanged, this, [this, filial, uf] {
        if (!editando_ || filial->currentIndex() <= 0)
            return;
        ui::guarded([this, filial, uf] {
            const int cod = filial->currentData().toInt();
            if (const auto emUso = FilialProntaEntregaEmUso(db_, cod, campos.value(u"ID_PDA"_s)
                                                                          ->property("text")
                                                                          .toString())) {
                MensagemSistema(*emUso, u"I"_s);
                return;
            }
            uf->setText(db_.scalar(u"SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                                   {db::currentCompany(), cod})
                            .toString()
                            .trimmed());
        });
    });
    return formulario2({
        {QString(), liga(u"HAB_PRONTA_ENTREGA"_s, marcaSN(u"Habilita Pronta Entrega"_s))},
        {u"Filial"_s, liga(u"FIL_PRONTA_ENTREGA"_s, filial)},
        {u"UF"_s, liga(u"UF_PRONTA_ENTREGA"_s, uf)},
        {u"Venda no Estado"_s, liga(u"COD_TRAT_FISC_ESTADO"_s, lista(db_, tratamentos, empresa))},
        {u"Venda Fora do Estado"_s,
         liga(u"COD_TRAT_FISC_FORA_ESTADO"_s, lista(db_, tratamentos, empresa))},
    });
}

QWidget *TfrmCadastroPdas::paginaGerente()
{
    lstGerentes = new QListWidget(this);
    lstGerentes->setObjectName(u"lstGerentes"_s);
    lstGerentes->hide();
    liga(u"HABPALMGERENTE"_s, marcaSN(u"Habilita Palm Gerente"_s))->setParent(this);
    campos.value(u"HABPALMGERENTE"_s)->hide();
    return lstGerentes;
}

QWidget *TfrmCadastroPdas::paginaFiliais()
{
    // Each branch as its code in three digits, "-" and its name.
    cbxFilialEstoque = new QComboBox;
    try {
        QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                               " ORDER BY COD_DIV"_s,
                               {db::currentCompany()});
        while (q.next())
            cbxFilialEstoque->addItem(q.value(0).toString().rightJustified(3, u'0') + u"-"_s +
                                          q.value(1).toString().trimmed(),
                                      q.value(0).toString());
    } catch (const Error &) {
    }
    liga(u"COD_FIL_ESTOQ"_s, cbxFilialEstoque);
    grdFiliais = grade({u"Filial"_s, u"Ordem"_s, u"Nome Exibição"_s, u"Pronta Entrega"_s},
                       u"grdFiliais"_s);
    auto *novo = botao(u"Novo"_s, u"btnNovaFilial"_s);
    auto *exclui = botao(u"Excluir"_s, u"btnExcluiFilial"_s);
    connect(novo, &QPushButton::clicked, this, [this] { ui::guarded([this] { IncluiFilialAtend(); }); });
    connect(exclui, &QPushButton::clicked, this, [this] {
        if (editando_ && grdFiliais->currentRow() >= 0)
            grdFiliais->removeRow(grdFiliais->currentRow());
    });
    auto *estoque = qobject_cast<QCheckBox *>(liga(u"HABESTOQFIL"_s, marcaSN(u"Estoque por Filial"_s)));
    auto *selecao = qobject_cast<QCheckBox *>(
        liga(u"HAB_SELECAO_FILIAL_ATEND"_s,
             marcaSN(u"Habilita Seleção do CD (Filial) de atendimento do pedido de venda"_s)));
    // The two options exclude each other.
    connect(estoque, &QCheckBox::toggled, this, [selecao](bool on) {
        if (on)
            selecao->setChecked(false);
    });
    connect(selecao, &QCheckBox::toggled, this, [estoque](bool on) {
        if (on)
            estoque->setChecked(false);
    });
    connect(estoque, &QCheckBox::toggled, this, [this] { aplicaDependencias(); });
    connect(selecao, &QCheckBox::toggled, this, [this] { aplicaDependencias(); });
    auto *p = new QWidget;
    auto *v = new QVBoxLayout(p);
    v->addWidget(emLinha({estoque, cbxFilialEstoque}));
    v->addWidget(selecao);
    v->addWidget(new QLabel(u"Filiais Permitidas para seleção"_s));
    v->addWidget(grdFiliais, 1);
    v->addWidget(emLinha({novo, exclui}));
    return p;
}

QWidget *TfrmCadastroPdas::paginaRelatorios()
{
    auto *p = new QWidget;
    auto *v = new QVBoxLayout(p);
    v->addWidget(liga(u"HABILITA_RELATORIOS"_s, marcaSN(u"Habilita Relatórios"_s, "1", "0")));
    const std::pair<const char16_t *, const char16_t *> relatorios[] = {
        {u"REL_CLISEMVENDAS", u"Clientes Sem Vendas"},
        {u"REL_CURVAABC_VENDAS", u"Curva ABC Vendas"},
        {u"REL_POSICAOFINANCEIRA", u"Posição Financeira"},
        {u"REL_PRONTAENTREGA", u"Pronta Entrega"}};
    for (const auto &[coluna, rotulo] : relatorios)
        v->addWidget(liga(QString::fromUtf16(coluna), marcaSN(QString::fromUtf16(rotulo), "1", "0")));
    v->addStretch(1);
    connect(qobject_cast<QCheckBox *>(campos.value(u"HABILITA_RELATORIOS"_s)), &QCheckBox::toggled,
            this, [this] { aplicaDependencias(); });
    return p;
}

QWidget *TfrmCadastroPdas::paginaSupervisor()
{
    grdSupervisor = grade({u"Cód. Mov."_s, u"Apelido"_s, u"Considera Venda"_s,
                           u"Considera Devolução"_s, u"Habilita Bonificação"_s},
                          u"grdSupervisor"_s);
    auto *tipos = botao(u"Tipos de Movimento"_s, u"btnTiposMovimento"_s);
    tipos->setToolTip(u"Adiciona novos tipos de movimento ao processo de distribuição ao supervisor,\n"
                      u"permitindo habilitação ou não para cada opção de faturameto."_s);
    connect(tipos, &QPushButton::clicked, this, [this] { ui::guarded([this] { AdicionaTiposMovimento(); }); });
    auto *ranking = new QGridLayout;
    const std::tuple<const char16_t *, const char16_t *, const char16_t *, const char16_t *> rankings[] = {
        {u"Ranking de Clientes", u"TIPO_RKG_CLIENTE", u"RKG_CLIENTE_TOP_XXX", u"RKG_CLIENTE_LAST_XXX"},
        {u"Ranking de Produtos", u"TIPO_RKG_PRODUTO", u"RKG_PRODUTO_TOP_XXX", u"RKG_PRODUTO_LAST_XXX"}};
    int linha = 0;
    for (const auto &[rotulo, tipo, top, last] : rankings) {
        auto *c = new QComboBox;
        c->addItem(u"Positivados"_s, u"0"_s);
        c->addItem(u"Top / Last"_s, u"1"_s);
        ranking->addWidget(new QLabel(QString::fromUtf16(rotulo)), linha, 0);
        ranking->addWidget(liga(QString::fromUtf16(tipo), c), linha, 1);
        ranking->addWidget(liga(QString::fromUtf16(top), faixa(100, 99900, 100)), linha, 2);
        ranking->addWidget(liga(QString::fromUtf16(last), faixa(100, 99900, 100)), linha, 3);
        ++linha;
    }
    ranking->addWidget(new QLabel(u"Ticket Médio últimos (meses)"_s), linha, 0);
    ranking->addWidget(liga(u"TICKET_MED_XX_MESES"_s, faixa(1, 36)), linha, 1);
    ranking->addWidget(new QLabel(u"R$ Total Compra últimos (meses)"_s), linha, 2);
    ranking->addWidget(liga(u"COMPRA_MED_XX_MESES"_s, faixa(1, 36)), linha, 3);
    auto *p = new QWidget;
    auto *v = new QVBoxLayout(p);
    v->addWidget(emLinha({liga(u"HAB_SUPERVISOR"_s, marcaSN(u"Habilita Supervisor"_s)), tipos,
                          liga(u"SUPD_CONSIDERA_PDCANC_CORTE"_s,
                               marcaSN(u"Corte: Considera Pedidos Cancelados"_s))}));
    v->addWidget(grdSupervisor, 1);
    v->addLayout(ranking);
    return p;
}

QWidget *TfrmCadastroPdas::montaOrganograma()
{
    auto *p = new QWidget;
    trvOrganograma = new QTreeWidget(p);
    trvOrganograma->setObjectName(u"trvOrganograma"_s);
    trvOrganograma->setHeaderLabels({u"Organograma"_s});
    lblDetalhe = new QLabel(p);
    lblDetalhe->setObjectName(u"lblDetalhe"_s);
    lblDetalhe->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblDetalhe->setMinimumWidth(300);
    connect(trvOrganograma, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        lblDetalhe->setText(item ? item->data(0, Qt::UserRole).toString() : QString());
    });
    auto *h = new QHBoxLayout(p);
    h->addWidget(trvOrganograma, 2);
    h->addWidget(lblDetalhe, 1);
    return p;
}

void TfrmCadastroPdas::AtualizaOrganograma()
{
    trvOrganograma->clear();
    QHash<QString, QTreeWidgetItem *> nos;
    for (const NoOrganograma &n : Organograma(db_)) {
        QTreeWidgetItem *pai = nos.value(n.chaveSuperior());
        auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(trvOrganograma);
        item->setText(0, n.chave());
        item->setData(0, Qt::UserRole,
                      u"Detalhes\nEstrutura: %1\nID PDA: %2\nSequência: %3\nModelo PDA: %4\n"
                      "Nível Organograma: %5\n\nPDA Superior\n%6 %7"_s.arg(
                          n.NOME, n.ID_PDA, QString::number(n.SEQ), n.MODELO, n.COD_TREE,
                          n.COD_SUPERIOR_ESTREMP, n.NOME_SUPERIOR));
        nos.insert(n.chave(), item);
    }
    trvOrganograma->expandAll();
}

void TfrmCadastroPdas::mostraLinhaForm(QWidget *campo, bool visivel)
{
    if (auto *f = qobject_cast<QFormLayout *>(campo->parentWidget()->layout()))
        f->setRowVisible(campo, visivel);
    else
        campo->setVisible(visivel);
}

QComboBox *TfrmCadastroPdas::listaDoModulo(db::Dataset &d, const QString &codigo,
                                           const QString &texto)
{
    auto *c = new QComboBox;
    c->addItem(QString(), QString());
    if (!d.Active())
        return c;
    for (d.First(); !d.Eof(); d.Next())
        c->addItem(d.FieldByName(texto).AsString().trimmed(),
                   d.FieldByName(codigo).AsString().trimmed());
    return c;
}

void TfrmCadastroPdas::carregaLookups()
{
    cbxEstrutura->clear();
    cbxEstrutura->addItem(QString(), QString());
    QSqlQuery q = db_.exec(u"SELECT ID_ESTRUTURA, NOME FROM AFVC_ESTRUTURA_EMPRESA ORDER BY SEQ"_s);
    while (q.next())
        cbxEstrutura->addItem(q.value(1).toString().trimmed(), q.value(0).toString());
    cbxSuperior->clear();
    cbxSuperior->addItem(QString(), QString());
    QSqlQuery s = db_.exec(u"SELECT ID_PDA, MODELO FROM PDAS_PDA WHERE COD_EMP = ? ORDER BY ID_PDA"_s,
                           {db::currentCompany()});
    while (s.next())
        cbxSuperior->addItem(s.value(0).toString().trimmed() + u" - "_s + s.value(1).toString().trimmed(),
                             s.value(0).toString().trimmed());
    const QString host = db_.scalar(u"SELECT SAP_APPSERVERHOST FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                                    {db::currentCompany()})
                             .toString()
                             .trimmed();
    mostraLinhaForm(campos.value(u"VERSAO_AFV"_s), !host.isEmpty());
    // The two web options exist for one client only, named in the workstation's settings.
    const QString cliente =
        registryRead(chaveSistemaTarvo(), ChaveClienteOpcoesWeb()).value_or(QVariant()).toString();
    const bool web = OpcoesWebDoCliente(db_, cliente);
    for (const char16_t *c : {u"HAB_WEB_SOMENTE_CONSULTA", u"HAB_WEB_INCORPORAR_CLIENTE"})
        mostraLinhaForm(campos.value(QString::fromUtf16(c)), web);
}

} // namespace tarvo::salesforce
