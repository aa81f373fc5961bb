/*
 * Edits the Genexis parameters of the current company on the maintenance template, without
 * offering to add or delete rows. The constructor opens the dataset's query definition, builds two
 * tabs and then calls liga, which binds their controls to the columns of dados_. The radio groups
 * come from a table in abaParametros, which records them in escolhas_ for liga to bind. FormShow
 * opens the data, labels the list and loads the editors, and actSalvarExecute checks the movement
 * type lists before the template saves.
 */
#include "integrations/ui/frm_genexis_parametros.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/file_picker.h"
#include "integrations/kelloggs_parametros.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// Makes an edit for a comma-separated code list. The validator admits only digits and commas, so
// "2,5,9" can be typed but "2, 5" cannot, because of the space. It says nothing about the list's
// structure; the lists are checked again on saving.
QLineEdit *editLista(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(250);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), e));
    return e;
}

} // namespace

TfrmGenexisParametros::TfrmGenexisParametros(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmGenexisParametros"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(u"Vendas"_s, 13, 8);
    edtUniqueTable->setText(u"VD_PARAM_GENEXIS"_s);
    dados_.setSql(u"SELECT * FROM VD_PARAM_GENEXIS WHERE COD_EMP = :COD_EMP"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.setUpdateTable(u"VD_PARAM_GENEXIS"_s);
    setDataset(&dados_);
    pnlPesquisa->hide();

    auto *layout = new QVBoxLayout(tbsDetalhe);
    pgcGenexis = new QTabWidget(tbsDetalhe);
    pgcGenexis->setObjectName(u"pgcGenexis"_s);
    pgcGenexis->addTab(abaParametros(), u"...&Parâmetros ..."_s);
    pgcGenexis->addTab(abaServico(), u"...&Serviço ..."_s);
    layout->addWidget(pgcGenexis);
    // Must follow both tab builders: they create the edits and fill escolhas_, and binding earlier
    // would use null pointers and find no radio groups.
    liga();
    rebindAction(actSalvar, &TfrmGenexisParametros::actSalvarExecute);
}

// The template base outlives the member dados_, so it has to let go of the dataset before that is
// destroyed.
TfrmGenexisParametros::~TfrmGenexisParametros()
{
    setDataset(nullptr);
}

QString TfrmGenexisParametros::Caption()
{
    return u":: Parâmetros Genexis ::"_s;
}

// Builds the first tab: the three type lists on top, the single choices in rows of three, and the
// layout versions in a box of their own below. A new choice needs only an entry in grupos; its
// place, its object names and its binding follow from that.
QWidget *TfrmGenexisParametros::abaParametros()
{
    auto *aba = new QWidget(pgcGenexis);
    auto *grade = new QGridLayout(aba);
    auto *listas = new QGroupBox(aba);
    auto *hl = new QHBoxLayout(listas);
    auto *f = new QFormLayout;
    hl->addLayout(f, 1);
    dbedtTipoMovtoBonif = editLista(listas, "dbedtTipoMovtoBonif");
    dbedtTipoMovtoTroca = editLista(listas, "dbedtTipoMovtoTroca");
    dbedtTipoMovtoVenda = editLista(listas, "dbedtTipoMovtoVenda");
    f->addRow(u"1.Tipos de Movimento para Bonificação"_s, dbedtTipoMovtoBonif);
    f->addRow(u"2.Tipos de Movimento para Troca"_s, dbedtTipoMovtoTroca);
    f->addRow(u"3.Tipos de Movimento para Venda"_s, dbedtTipoMovtoVenda);
    auto *explica = new QLabel(
        u"Os tipos de movimento distinguem vendas, bonificações e trocas na geração dos "
        "arquivos Genexis \"Pedidos\" e \"Perda/Troca/Abatimento\". Separe os códigos por "
        "vírgula, ex: 2,5,9"_s,
        listas);
    explica->setWordWrap(true);
    hl->addWidget(explica, 1);
    grade->addWidget(listas, 0, 0, 1, 3);

    // Each choice: its group, its column and its buttons (caption, stored value).
    struct Grupo {
        const char16_t *titulo;
        const char16_t *coluna;
        QList<QPair<QString, QString>> botoes;
        const char16_t *nota;
    };
    // The second text of each pair is what goes into the column, and its sense varies by group:
    // for INF_PED_CANC "Sim" is stored as "0" and "Não" as "1", while other yes/no groups store
    // "S" and "N". A caption may be reworded freely, but changing a value breaks the match with
    // rows already saved.
    const QList<Grupo> grupos{
        {u"4.Envio do tipo de exportação Clientes", u"PARAM_INT_CLI",
         {{u"Todos os Clientes"_s, u"0"_s}, {u"Por Período"_s, u"1"_s}}, nullptr},
        {u"5.Período de geração - Todos os tipos de exportação", u"GER_PERIODO",
         {{u"Sim"_s, u"S"_s}, {u"Não"_s, u"N"_s}}, nullptr},
        {u"6.Descrição de arquivos - Danone", u"DESC_ARQ_DANONE",
         {{u"Sim (Alterada)"_s, u"S"_s}, {u"Não (Original)"_s, u"N"_s}},
         u"PERDDESDNN.TXT  PRPGVDADNN.TXT"},
        {u"7.Envio de Clientes", u"ENV_CLI_ATI_INAT",
         {{u"Ativos"_s, u"0"_s}, {u"Ativos e Inativos"_s, u"1"_s}}, nullptr},
        {u"8.Considera Pedidos Cancelados", u"INF_PED_CANC",
         {{u"Sim"_s, u"0"_s}, {u"Não"_s, u"1"_s}},
         u"(quando habilitado, destaca quantidade do item como negativa no arquivo)"},
        {u"10. Oculta cliente no arquivo", u"OCULTA_DADOS_CLIENTE",
         {{u"Sim"_s, u"S"_s}, {u"Não"_s, u"N"_s}}, nullptr},
        {u"Arquivo Vendas", u"VERSAO_LAYOUT_VENDAS",
         {{u"09"_s, u"09"_s}, {u"10"_s, u"10"_s}, {u"11"_s, u"11"_s}}, nullptr},
        {u"Arquivo Clientes", u"VERSAO_LAYOUT_CLIENTES", {{u"10"_s, u"10"_s}}, nullptr},
        {u"Arquivo Estoques", u"VERSAO_LAYOUT_ESTOQUES",
         {{u"09"_s, u"09"_s}, {u"10"_s, u"10"_s}, {u"11"_s, u"11"_s}}, nullptr},
        {u"Arquivo Força de Vendas", u"VERSAO_LAYOUT_FORCA_VENDAS", {{u"10"_s, u"10"_s}},
         nullptr}};
    auto *versoes = new QGroupBox(u"9.Versão do Layout de Integração"_s, aba);
    auto *gv = new QGridLayout(versoes);
    int linha = 0, versao = 0;
    for (const Grupo &g : grupos) {
        // The column's prefix alone decides the placement: VERSAO_LAYOUT_VENDAS goes into the
        // versions box, GER_PERIODO into the main grid.
        const bool eVersao = QStringView(g.coluna).startsWith(u"VERSAO_");
        auto *caixa = new QGroupBox(QString::fromUtf16(g.titulo), eVersao ? versoes : aba);
        auto *v = new QVBoxLayout(caixa);
        auto *h = new QHBoxLayout;
        v->addLayout(h);
        QList<Escolha> botoes;
        for (const auto &[texto, valor] : g.botoes) {
            auto *r = new QRadioButton(texto, caixa);
            // The name joins column and value, such as GER_PERIODO_S, which stays unique as long
            // as no value repeats within a group.
            r->setObjectName(QString::fromUtf16(g.coluna) + u"_"_s + valor);
            h->addWidget(r);
            botoes.append({r, valor});
        }
        if (g.nota) {
            auto *nota = new QLabel(QString::fromUtf16(g.nota), caixa);
            nota->setWordWrap(true);
            v->addWidget(nota);
        }
        h->addStretch();
        // liga reads this list later, so a group missing from it would be shown but never loaded
        // or saved.
        escolhas_.append({QString::fromUtf16(g.coluna), botoes});
        if (eVersao) {
            gv->addWidget(caixa, 0, versao);
            ++versao;
        } else {
            // linha counts boxes, not grid rows. Row 0 belongs to the lists, so box 4 lands in row
            // 4 / 3 + 1 = 2, column 4 % 3 = 1.
            grade->addWidget(caixa, linha / 3 + 1, linha % 3);
            ++linha;
        }
    }
    // With six boxes placed in rows 1 and 2, this gives row 6 / 3 + 2 = 4, and the stretch goes to
    // row 5. Row 3 stays empty; a seventh box would take it without colliding with the versions.
    grade->addWidget(versoes, linha / 3 + 2, 0, 1, 3);
    grade->setRowStretch(linha / 3 + 3, 1);
    return aba;
}

// Builds the second tab, with the folder and the two day counts. The folder edit accepts 80
// characters, the same limit btnDirArqServClick tests, so the two must change together.
QWidget *TfrmGenexisParametros::abaServico()
{
    auto *aba = new QWidget(pgcGenexis);
    auto *v = new QVBoxLayout(aba);
    auto *f = new QFormLayout;
    auto *pasta = new QWidget(aba);
    auto *h = new QHBoxLayout(pasta);
    h->setContentsMargins(0, 0, 0, 0);
    dbedtDirArqServ = new QLineEdit(pasta);
    dbedtDirArqServ->setObjectName(u"dbedtDirArqServ"_s);
    dbedtDirArqServ->setMaxLength(80);
    btnDirArqServ = new QToolButton(pasta);
    btnDirArqServ->setObjectName(u"btnDirArqServ"_s);
    btnDirArqServ->setText(u"..."_s);
    h->addWidget(dbedtDirArqServ);
    h->addWidget(btnDirArqServ);
    connect(btnDirArqServ, &QToolButton::clicked, this, [this] { btnDirArqServClick(); });
    f->addRow(u"1. Diretório Arquivo de Integração"_s, pasta);
    dbedtDataIniServ = new QLineEdit(aba);
    dbedtDataIniServ->setObjectName(u"dbedtDataIniServ"_s);
    dbedtDataFimServ = new QLineEdit(aba);
    dbedtDataFimServ->setObjectName(u"dbedtDataFimServ"_s);
    for (QLineEdit *e : {dbedtDataIniServ, dbedtDataFimServ}) {
        e->setValidator(new QIntValidator(0, 9999, e));
        e->setMaximumWidth(80);
    }
    f->addRow(u"2. Últimos x dias"_s, dbedtDataIniServ);
    f->addRow(u"3. Número de dias"_s, dbedtDataFimServ);
    v->addLayout(f);
    v->addStretch();
    return aba;
}

// Ties the controls of both tabs to their columns. Each entry of escolhas_ becomes one bindRadios
// call, pairing every button with the value it stores.
void TfrmGenexisParametros::liga()
{
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindText(dbedtTipoMovtoBonif, u"COD_TIPO_MOVTO_BONIF"_s);
    binder_->bindText(dbedtTipoMovtoTroca, u"COD_TIPO_MOVTO_TROCA"_s);
    binder_->bindText(dbedtTipoMovtoVenda, u"COD_TIPO_MOVTO_VENDA"_s);
    binder_->bindText(dbedtDirArqServ, u"DIR_ARQ_SERV"_s);
    binder_->bindNumber(dbedtDataIniServ, u"DATA_INI_SERV"_s, 0);
    binder_->bindNumber(dbedtDataFimServ, u"DATA_FIM_SERV"_s, 0);
    for (const auto &[coluna, botoes] : escolhas_) {
        QList<QPair<QRadioButton *, QVariant>> pares;
        for (const Escolha &e : botoes)
            pares.append({e.botao, e.valor});
        binder_->bindRadios(pares, coluna);
    }
}

// Lets the user pick the folder, but only while the row is being edited or inserted. Cancelling
// keeps the present folder.
void TfrmGenexisParametros::btnDirArqServClick()
{
    if (!dados_.Active() || dados_.State() == db::DatasetState::Browse)
        return;
    const QString escolhida = ui::EscolheArquivo(
        {.tipo = ui::PedidoArquivo::Tipo::Pasta, .titulo = u"Diretório Arquivo de Integração"_s,
         .inicio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)});
    if (escolhida.trimmed().isEmpty())
        return;
    // setText would silently cut a longer path to the edit's maximum length and leave a different
    // folder, so an 81-character path is refused here instead.
    if (escolhida.size() > 80) {
        MensagemSistema(u"Diretório Arquivo de Integração com mais de 80 caracteres!"_s, u"E"_s);
        return;
    }
    dbedtDirArqServ->setText(escolhida);
    // setText emits no textEdited; raising it by hand makes the choice count as user input.
    Q_EMIT dbedtDirArqServ->textEdited(escolhida);
}

void TfrmGenexisParametros::FormShow()
{
    if (!dados_.Active())
        dados_.Open();
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_TIPO_MOVTO_BONIF", u"Tipo Movto. Bonificação"},
                   {u"COD_TIPO_MOVTO_TROCA", u"Tipo Movto. Troca"},
                   {u"COD_TIPO_MOVTO_VENDA", u"Tipo Movto. Venda"},
                   {u"VERSAO_LAYOUT_VENDAS", u"Layout Vendas"},
                   {u"VERSAO_LAYOUT_CLIENTES", u"Layout Clientes"},
                   {u"VERSAO_LAYOUT_ESTOQUES", u"Layout Estoques"},
                   {u"VERSAO_LAYOUT_FORCA_VENDAS", u"Layout Força de Vendas"},
                   {u"OCULTA_DADOS_CLIENTE", u"Oculta cliente no arquivo"},
                   // The others with their detail page's captions, not their raw names.
                   {u"PARAM_INT_CLI", u"Envio do tipo de exportação Clientes"},
                   {u"GER_PERIODO", u"Período de geração"},
                   {u"DESC_ARQ_DANONE", u"Descrição de arquivos - Danone"},
                   {u"ENV_CLI_ATI_INAT", u"Envio de Clientes"},
                   {u"INF_PED_CANC", u"Considera Pedidos Cancelados"},
                   {u"DIR_ARQ_SERV", u"Diretório Arquivo de Integração"},
                   {u"DATA_INI_SERV", u"Últimos x dias"},
                   {u"DATA_FIM_SERV", u"Número de dias"}};
    // The company is the current one: not a column of the list.
    dados_.FieldByName(u"COD_EMP"_s).SetVisible(false);
    // The query selects all columns, so one that is not in this table keeps its own label in the
    // list. The labels are set before the template's FormShow runs.
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo))
            .SetDisplayLabel(QString::fromUtf16(t.titulo));
    ui::TfrmTempManut::FormShow();
    // The screen only changes the company's existing parameters, so the actions for adding and
    // deleting are hidden.
    actNovo->setVisible(false);
    actExcluir->setVisible(false);
    binder_->load();
}

// Checks the three lists as they stand in the edits, then leaves the saving to the template.
// Outside an edit or insert it does nothing.
void TfrmGenexisParametros::actSalvarExecute()
{
    if (!dados_.Active() || dados_.State() == db::DatasetState::Browse)
        return;
    // The detail page is brought forward first, so that an edit receiving the focus below is
    // actually in view.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    // A result that tests true describes a faulty list. The lists are passed by position as sale,
    // bonus and exchange, followed by a fourth for which this screen has no edit.
    if (const auto f = ConfereListasTiposMovto(
            {dbedtTipoMovtoVenda->text(), dbedtTipoMovtoBonif->text(),
             dbedtTipoMovtoTroca->text(), QString()})) {
        MensagemSistema(f->mensagem, u"E"_s);
        // Page 0 is the one from abaParametros, where the lists are; the user may have pressed
        // save from the service tab.
        pgcGenexis->setCurrentIndex(0);
        // Names the edit to correct: "venda" and "bonificacao" have their own, and anything else
        // falls to the exchange list.
        QLineEdit *foco = f->lista == u"venda"         ? dbedtTipoMovtoVenda
                          : f->lista == u"bonificacao" ? dbedtTipoMovtoBonif
                                                       : dbedtTipoMovtoTroca;
        foco->setFocus();
        return;
    }
    // Errors raised while saving become a message here, as an exception must not pass out of a
    // slot into Qt's event loop.
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
}

} // namespace tarvo::integrations
