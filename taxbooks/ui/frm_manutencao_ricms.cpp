#include "taxbooks/ui/frm_manutencao_ricms.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

// One control of the detail page: its group, caption, field and, for the nine values the
// clerk corrects, their decimals (-1: shown only).
struct CampoDetalhe {
    const char16_t *grupo;
    const char16_t *rotulo;
    const char16_t *campo;
    int decimais;
};

const CampoDetalhe kCampos[] = {
    {u"Dados", u"Filial", u"COD_FIL", -1},
    {u"Dados", u"Mês/Ano", u"MESANO_REFERENCIA", -1},
    {u"Dados", u"NF", u"NF", -1},
    {u"Dados", u"Data Emissão", u"DT_EMISSAO", -1},
    {u"Dados", u"Lançamento(Saída)", u"COD_LANC_NF_LANC", -1},
    {u"Dados", u"Lançamento(Entrada)", u"COD_LANC_CE_MOVIM", -1},
    {u"Cliente", u"Código", u"COD_CLI", -1},
    {u"Cliente", u"Nome", u"CLI_RAZAOSOCIAL", -1},
    {u"Cliente", u"CNPJ", u"CLI_CNPJCPF", -1},
    {u"Cliente", u"Cidade", u"CLI_CIDADE", -1},
    {u"Cliente", u"UF", u"CLI_UF", -1},
    {u"Produto", u"Código", u"COD_PROD", -1},
    {u"Produto", u"Descrição", u"PROD_DESCRICAO", -1},
    {u"Produto", u"NBM", u"PROD_NBM", -1},
    {u"Produto", u"Quantidade", u"QTD", 3},
    {u"Produto", u"Vlr. Custo Unitário", u"VR_UNIT_CUSTO", 2},
    {u"Produto", u"Vlr. Custo Total", u"VR_CUSTO_TOTAL", 2},
    {u"Produto", u"ICMS", u"ALIQ_ICMS", 2},
    {u"Produto", u"Red. BC", u"RED_BC_ICMS", 2},
    {u"Produto", u"IVA", u"IVA_ST", 2},
    {u"Produto", u"ICMS Própria", u"ICMS_PROPRIA", 2},
    {u"Produto", u"BC", u"BCNFCOMPRA", 2},
    {u"Fornecedor", u"Código", u"COD_FORN", -1},
    {u"Fornecedor", u"CNPJ", u"FOR_CNPJCPF", -1},
    {u"Fornecedor", u"Nome", u"FOR_RAZAOSOCIAL", -1},
    {u"Ressarcimento", u"ICMS (à Ressarcir)", u"ICMS_A_RESSARCIR", 2},
    {u"Alteração", u"Dt.Alteração", u"DT_ALTER", -1},
    {u"Alteração", u"Usuário", u"USUARIO_ALTER", -1},
};

QString t(const char16_t *texto)
{
    return QString::fromUtf16(texto);
}

} // namespace

TfrmManutencaoRICMS::TfrmManutencaoRICMS(QWidget *parent)
    : TfrmManutencaoRICMS(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmManutencaoRICMS::TfrmManutencaoRICMS(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsManutencao(&db)
{
    setObjectName(u"frmManutencaoRICMS"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    // Only the company's rows, never the whole table.
    const ConsultaRicms c = ConsultaMovimentosRicms({db::currentCompany(), false});
    adodtsManutencao.setSql(c.sql);
    adodtsManutencao.setParams(c.params);
    adodtsManutencao.setUpdateTable(u"NF_RESS_271_2000"_s);
    adodtsManutencao.setKeyFields(ChaveLinhaRicms());
    setDataset(&adodtsManutencao);
    model()->setColumns({{u"COD_FIL"_s, u"Filial"_s},
                         {u"MESANO_REFERENCIA"_s, u"Mês/Ano"_s},
                         {u"NF"_s, u"NF"_s},
                         {u"DT_EMISSAO"_s, u"Dt. Emissão"_s},
                         {u"CLI_RAZAOSOCIAL"_s, u"Cliente"_s},
                         {u"CLI_CNPJCPF"_s, u"CNPJ/CPF"_s},
                         {u"CLI_CIDADE"_s, u"Cidade"_s},
                         {u"CLI_UF"_s, u"UF"_s},
                         {u"PROD_DESCRICAO"_s, u"Produto"_s},
                         {u"FOR_RAZAOSOCIAL"_s, u"Fornecedor"_s},
                         {u"FOR_CNPJCPF"_s, u"CNPJ/CPF"_s},
                         {u"COD_LANC_NF_LANC"_s, u"Lanc. Saida"_s},
                         {u"COD_LANC_CE_MOVIM"_s, u"Lanc. Entr."_s}});
    montaOpcoes();
    montaDetalhe();
    rebindAction(actSalvar, &TfrmManutencaoRICMS::actSalvarExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            if (ckbTodosRegistros->isChecked())
                Pesquisar(false);
        });
    });
}

TfrmManutencaoRICMS::~TfrmManutencaoRICMS()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmManutencaoRICMS::Caption()
{
    return u"::Manutenção de Movimentos::"_s;
}

void TfrmManutencaoRICMS::montaOpcoes()
{
    rdbNF = rdbOpc1;
    rdbUF = rdbOpc2;
    rdbCidade = rdbOpc3;
    rdbNF->setText(u"NF"_s);
    rdbUF->setText(u"UF"_s);
    rdbCidade->setText(u"Cidade"_s);
    auto *linha = qobject_cast<QBoxLayout *>(pnlPesquisa->layout());
    int depois = linha->indexOf(rdbCidade);
    const auto opcao = [&](const char *nome, const QString &texto) {
        auto *b = new QRadioButton(texto, pnlPesquisa);
        b->setObjectName(QString::fromLatin1(nome));
        linha->insertWidget(++depois, b);
        return b;
    };
    rdbProduto = opcao("rdbProduto", u"Produto"_s);
    rdbCliente = opcao("rdbCliente", u"Cliente"_s);
    rdbFornecedor = opcao("rdbFornecedor", u"Fornecedor"_s);
    rdbMesAno = opcao("rdbMesAno", u"Mês/Ano"_s);
    rdbMesAno->setChecked(true);

    // The date range sits on a line of its own under the search line.
    auto *datas = new QWidget(tbsPesquisa);
    datas->setObjectName(u"pnlDatas"_s);
    auto *dl = new QHBoxLayout(datas);
    dl->setContentsMargins(0, 0, 0, 0);
    const auto data = [&](const char *nome) {
        auto *e = new QLineEdit(datas);
        e->setObjectName(QString::fromLatin1(nome));
        e->setInputMask(u"99/99/99;_"_s);
        e->setMaximumWidth(90);
        return e;
    };
    lblDtInicial = new QLabel(u"Dt.Inicial"_s, datas);
    mskDtInicial = data("mskDtInicial");
    lblDtFinal = new QLabel(u"Dt.Final"_s, datas);
    mskDtFinal = data("mskDtFinal");
    btnPesquisaData = new QPushButton(u"Pesquisar"_s, datas);
    btnPesquisaData->setObjectName(u"btnPesquisaData"_s);
    for (QWidget *w : {static_cast<QWidget *>(lblDtInicial), static_cast<QWidget *>(mskDtInicial),
                       static_cast<QWidget *>(lblDtFinal), static_cast<QWidget *>(mskDtFinal),
                       static_cast<QWidget *>(btnPesquisaData)})
        dl->addWidget(w);
    dl->addStretch(1);
    auto *lista = qobject_cast<QBoxLayout *>(tbsPesquisa->layout());
    lista->insertWidget(lista->indexOf(pnlPesquisa) + 1, datas);
    connect(btnPesquisaData, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(true); }); });
    for (QRadioButton *b :
         {rdbNF, rdbUF, rdbCidade, rdbProduto, rdbCliente, rdbFornecedor, rdbMesAno})
        connect(b, &QRadioButton::clicked, this,
                [this] { ui::guarded([this] { AjustaOpcaoPesquisa(); }); });
}

void TfrmManutencaoRICMS::montaDetalhe()
{
    auto *pagina = new QGridLayout(tbsDetalhe);
    binder_ = new ui::DatasetEditorBinder(adodtsManutencao, this);
    QHash<QString, QGridLayout *> grupos;
    const QStringList ordem{u"Dados"_s,      u"Cliente"_s,       u"Produto"_s,
                            u"Fornecedor"_s, u"Ressarcimento"_s, u"Alteração"_s};
    // Three columns: the sale, the product, the purchase with the refund and the stamp.
    const QList<QPair<int, int>> lugar{{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (int i = 0; i < ordem.size(); ++i) {
        auto *box = new QGroupBox(ordem.at(i), tbsDetalhe);
        box->setObjectName(u"grp"_s + QString(ordem.at(i)).remove(QChar(u'ç')).remove(QChar(u'ã')));
        auto *g = new QGridLayout(box);
        grupos.insert(ordem.at(i), g);
        pagina->addWidget(box, lugar.at(i).first, lugar.at(i).second,
                          ordem.at(i) == u"Produto"_s ? 3 : (ordem.at(i) == u"Cliente"_s ? 2 : 1),
                          1);
    }
    pagina->setRowStretch(3, 1);
    for (const CampoDetalhe &c : kCampos) {
        QGridLayout *g = grupos.value(t(c.grupo));
        const int linha = g->rowCount();
        auto *e = new QLineEdit(g->parentWidget());
        e->setObjectName(u"dbedt"_s + t(c.campo));
        g->addWidget(new QLabel(t(c.rotulo), g->parentWidget()), linha, 0);
        g->addWidget(e, linha, 1);
        if (c.decimais >= 0) {
            e->setAlignment(Qt::AlignRight);
            binder_->bindNumber(e, t(c.campo), c.decimais);
        } else {
            binder_->bindDisplay(e, t(c.campo));
        }
        if (t(c.campo).startsWith(u"DT_"_s))
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(u"00/00/0000 00:00:00"_s) + 24);
    }
}

void TfrmManutencaoRICMS::FormShow()
{
    setRoutine(u"Ressarcimentos"_s, 1, 2);
    TfrmTempManut::FormShow();
    // Rows come only from the processing: here they are corrected, never added or removed.
    ui::retiraAcao(actNovo);
    ui::retiraAcao(actExcluir);
    AjustaOpcaoPesquisa();
}

QString TfrmManutencaoRICMS::opcaoPesquisa() const
{
    for (QRadioButton *b : {rdbNF, rdbUF, rdbCidade, rdbProduto, rdbCliente, rdbFornecedor})
        if (b->isChecked())
            return b->text();
    return u"Mês/Ano"_s;
}

void TfrmManutencaoRICMS::AjustaOpcaoPesquisa()
{
    const bool periodo = rdbMesAno->isChecked();
    edtTxtPesquisa->setVisible(!periodo);
    for (QWidget *w : {static_cast<QWidget *>(lblDtInicial), static_cast<QWidget *>(mskDtInicial),
                       static_cast<QWidget *>(lblDtFinal), static_cast<QWidget *>(mskDtFinal),
                       static_cast<QWidget *>(btnPesquisaData)})
        w->setVisible(periodo);
    ckbPorSemelhanca->setChecked(!periodo);
    // With "NF" only digits reach the search line.
    edtTxtPesquisa->setValidator(
        rdbNF->isChecked()
            ? new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtTxtPesquisa)
            : nullptr);
    if (rdbNF->isChecked())
        edtTxtPesquisa->clear();
    if (periodo)
        mskDtInicial->setFocus();
    else
        edtTxtPesquisa->setFocus();
}

void TfrmManutencaoRICMS::Pesquisar(bool filtrado)
{
    PesquisaManutencaoRicms p;
    p.empresa = db::currentCompany();
    p.filtrado = filtrado;
    p.opcao = opcaoPesquisa();
    p.texto = edtTxtPesquisa->text();
    p.semelhanca = ckbPorSemelhanca->isChecked();
    if (filtrado && p.opcao == u"Mês/Ano"_s) {
        // A wrong date is told once and searches nothing.
        const auto inicio = lerDataBR(mskDtInicial->text());
        const auto fim = inicio ? lerDataBR(mskDtFinal->text()) : std::nullopt;
        if (!inicio || !fim) {
            MensagemSistema(u"Data Inválida !"_s, u"E"_s);
            return;
        }
        p.inicio = *inicio;
        p.fim = *fim;
    }
    const ConsultaRicms c = ConsultaMovimentosRicms(p);
    adodtsManutencao.Close();
    adodtsManutencao.setSql(c.sql);
    adodtsManutencao.setParams(c.params);
    adodtsManutencao.Open();
    binder_->load();
}

bool TfrmManutencaoRICMS::eventFilter(QObject *watched, QEvent *event)
{
    // An invoice number being erased searches nothing until a digit is typed.
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyRelease && rdbNF->isChecked() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace)
        return false;
    return TfrmTempManut::eventFilter(watched, event);
}

void TfrmManutencaoRICMS::actSalvarExecute()
{
    if (adodtsManutencao.State() != db::DatasetState::Edit)
        return;
    // The nine values go back as typed; the stamp says who corrected the row and when.
    adodtsManutencao.FieldByName(u"DT_ALTER"_s)
        .SetValue(db::DataHoraServidor(*adodtsManutencao.database()));
    adodtsManutencao.FieldByName(u"USUARIO_ALTER"_s).SetValue(db::currentNickname());
    TfrmTempManut::actSalvarExecute();
    binder_->load();
}

} // namespace tarvo::taxbooks
