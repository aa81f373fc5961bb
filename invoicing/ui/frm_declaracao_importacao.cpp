#include "invoicing/ui/frm_declaracao_importacao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/ui/child_signals.h"
#include "invoicing/nota_digitada_declaracoes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString textoValorDI(const QVariant &v)
{
    return v.isNull() ? QString() : formatFloat(u"#,##0.00"_s, v.toDouble());
}

// A typed amount; blank is none, a text that is no number too.
QVariant valorDigitadoDI(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return {};
    try {
        return TextoParaValor(t);
    } catch (const std::exception &) {
        return {};
    }
}

QComboBox *estadosDI(db::Database &db, QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItem(QString(), QString());
    QSqlQuery q = db.exec(u"SELECT SIGLA FROM T_ESTADOS WHERE SIGLA <> 'EX' ORDER BY SIGLA"_s);
    while (q.next())
        c->addItem(q.value(0).toString().trimmed(), q.value(0).toString().trimmed());
    return c;
}

QDateEdit *dataDI(QWidget *pai, const char *nome, const QVariant &v)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    const QDate data = db::toDate(v);
    d->setDate(data.isValid() ? data : QDate::currentDate());
    return d;
}

QLineEdit *textoDI(QWidget *pai, const char *nome, const QVariant &v, int tamanho)
{
    auto *e = new QLineEdit(v.toString().trimmed(), pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

void focaCampoDI(const QHash<QString, QWidget *> &campos, const QString &campo)
{
    if (QWidget *w = campos.value(campo))
        w->setFocus();
}

} // namespace

TfrmCadDI::TfrmCadDI(db::Database &db, NotaDigitada &nota, int item, RegistroNf di, bool inclusao,
                     QWidget *parent)
    : QDialog(parent), nota_(nota), item_(item), di_(std::move(di)), inclusao_(inclusao)
{
    setObjectName(u"frmCadDI"_s);
    setWindowTitle(u":: Apontamento de Declaração de Importação - DI ::"_s);
    dbeDINum = textoDI(this, "dbeDINum", di_.value(u"NUM_DI"_s), 12);
    dbeDINum->setReadOnly(!inclusao_);
    wwdbdtmDIDtRegistro = dataDI(this, "wwdbdtmDIDtRegistro", di_.value(u"DATA_DI"_s));
    wwdbcbbDITipoDoc = new QComboBox(this);
    wwdbcbbDITipoDoc->setObjectName(u"wwdbcbbDITipoDoc"_s);
    wwdbcbbDITipoDoc->addItem(u"0 - Declaração de Importação"_s, u"0"_s);
    wwdbcbbDITipoDoc->addItem(u"1 - Declaração de Importação Simplificada"_s, u"1"_s);
    wwdbcbbDITipoDoc->addItem(u"2 - Declaração Única de Importação"_s, u"2"_s);
    wwdbcbbDITipoDoc->setCurrentIndex(
        std::max(0, wwdbcbbDITipoDoc->findData(di_.value(u"TIPO_DOC_DI"_s).toString().trimmed())));
    dbeDIVlrPagoPIS =
        textoDI(this, "dbeDIVlrPagoPIS", textoValorDI(di_.value(u"VLR_PAGO_PIS"_s)), 18);
    dbeDIVlrPagoCOFINS =
        textoDI(this, "dbeDIVlrPagoCOFINS", textoValorDI(di_.value(u"VLR_PAGO_COFINS"_s)), 18);
    wwdbcbbFormaImportacao = new QComboBox(this);
    wwdbcbbFormaImportacao->setObjectName(u"wwdbcbbFormaImportacao"_s);
    wwdbcbbFormaImportacao->addItem(u"1 - Importação por conta própria"_s, 1);
    wwdbcbbFormaImportacao->addItem(u"2 - Importação por conta e ordem"_s, 2);
    wwdbcbbFormaImportacao->addItem(u"3 - Importação por encomenda"_s, 3);
    wwdbcbbFormaImportacao->setCurrentIndex(
        std::max(0, wwdbcbbFormaImportacao->findData(di_.value(u"TIPO_INTERMEDIO"_s).toInt())));
    dbedtCNPJAdquirente = textoDI(this, "dbedtCNPJAdquirente", di_.value(u"CNPJ_ADQUIRENTE"_s), 14);
    dbedtCNPJAdquirente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), dbedtCNPJAdquirente));
    dblckUFAdquirente = estadosDI(db, this, "dblckUFAdquirente");
    dblckUFAdquirente->setCurrentIndex(std::max(
        0, dblckUFAdquirente->findData(di_.value(u"UF_ADQUIRENTE"_s).toString().trimmed())));
    wwdbdtmDIDesembDt = dataDI(this, "wwdbdtmDIDesembDt", di_.value(u"DATA_DESEMB"_s));
    dbeDIDesembLocal = textoDI(this, "dbeDIDesembLocal", di_.value(u"LOCAL_DESEMB"_s), 60);
    dblckDIDesembUF = estadosDI(db, this, "dblckDIDesembUF");
    dblckDIDesembUF->setCurrentIndex(
        std::max(0, dblckDIDesembUF->findData(di_.value(u"UF_DESEMB"_s).toString().trimmed())));
    dbeDIDesembCodExport =
        textoDI(this, "dbeDIDesembCodExport", di_.value(u"COD_EXPORTADOR"_s), 60);
    wwdbcbbViaTransp = new QComboBox(this);
    wwdbcbbViaTransp->setObjectName(u"wwdbcbbViaTransp"_s);
    const char *vias[] = {"Marítima",        "Fluvial",
                          "Lacustre",        "Aérea",
                          "Postal",          "Ferroviária",
                          "Rodoviária",      "Conduto/Rede Transmissão",
                          "Meios Próprios ", "Entrada/Saída ficta",
                          "Courier",         "Em mãos",
                          "Por reboque"};
    for (int v = 1; v <= 13; ++v)
        wwdbcbbViaTransp->addItem(QString::number(v) + u" - "_s + QString::fromUtf8(vias[v - 1]),
                                  v);
    wwdbcbbViaTransp->setCurrentIndex(
        std::max(0, wwdbcbbViaTransp->findData(di_.value(u"VIA_TRANSP"_s).toInt())));
    dbedtVrAFRMM = textoDI(this, "dbedtVrAFRMM", textoValorDI(di_.value(u"VR_AFRMM"_s)), 16);

    auto *grpDI = new QGroupBox(u"Declaração de Importação - DI"_s, this);
    auto *f1 = new QFormLayout(grpDI);
    f1->addRow(u"Número da DI"_s, dbeDINum);
    f1->addRow(u"Data de Registro"_s, wwdbdtmDIDtRegistro);
    f1->addRow(u"Tipo de Documento"_s, wwdbcbbDITipoDoc);
    f1->addRow(u"Vlr. Pago PIS"_s, dbeDIVlrPagoPIS);
    f1->addRow(u"Vlr. Pago COFINS"_s, dbeDIVlrPagoCOFINS);
    f1->addRow(u"Forma de Importação"_s, wwdbcbbFormaImportacao);
    f1->addRow(u"CNPJ Adquirente"_s, dbedtCNPJAdquirente);
    f1->addRow(u"UF Adquirente"_s, dblckUFAdquirente);
    auto *grpDesemb = new QGroupBox(u"Desembaraço Aduaneiro"_s, this);
    auto *f2 = new QFormLayout(grpDesemb);
    f2->addRow(u"Data Desembaraço"_s, wwdbdtmDIDesembDt);
    f2->addRow(u"Local do Desembaraço"_s, dbeDIDesembLocal);
    f2->addRow(u"UF Desembaraço"_s, dblckDIDesembUF);
    f2->addRow(u"Cód. Exportador"_s, dbeDIDesembCodExport);
    f2->addRow(u"Via de Transporte"_s, wwdbcbbViaTransp);
    f2->addRow(u"Vlr. AFRMM"_s, dbedtVrAFRMM);
    auto *salvar = new QPushButton(u"Salvar"_s, this);
    salvar->setObjectName(u"actSalvar"_s);
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(salvar);
    auto *layout = new QVBoxLayout(this);
    auto *grupos = new QHBoxLayout;
    grupos->addWidget(grpDI);
    grupos->addWidget(grpDesemb);
    layout->addLayout(grupos);
    layout->addLayout(base);
    connect(salvar, &QPushButton::clicked, this, [this] { actSalvarExecute(); });
    connect(wwdbcbbFormaImportacao, &QComboBox::currentIndexChanged, this,
            [this] { formaImportacaoChange(); });
    connect(wwdbcbbViaTransp, &QComboBox::currentIndexChanged, this, [this] { viaTranspExit(); });
    formaImportacaoChange();
    viaTranspExit();
}

void TfrmCadDI::formaImportacaoChange()
{
    const bool terceiro = wwdbcbbFormaImportacao->currentData().toInt() != 1;
    dbedtCNPJAdquirente->setEnabled(terceiro);
    dblckUFAdquirente->setEnabled(terceiro);
    if (!terceiro) {
        dbedtCNPJAdquirente->clear();
        dblckUFAdquirente->setCurrentIndex(0);
    }
}

void TfrmCadDI::viaTranspExit()
{
    const bool maritima = wwdbcbbViaTransp->currentData().toInt() == 1;
    dbedtVrAFRMM->setEnabled(maritima);
    if (!maritima)
        dbedtVrAFRMM->clear();
}

RegistroNf TfrmCadDI::lido() const
{
    RegistroNf d = di_;
    const auto texto = [](const QLineEdit *e) {
        const QString t = e->text().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    d.set(u"NUM_DI"_s, texto(dbeDINum))
        .set(u"DATA_DI"_s, QDateTime(wwdbdtmDIDtRegistro->date(), QTime(0, 0)))
        .set(u"TIPO_DOC_DI"_s, wwdbcbbDITipoDoc->currentData())
        .set(u"VLR_PAGO_PIS"_s, valorDigitadoDI(dbeDIVlrPagoPIS))
        .set(u"VLR_PAGO_COFINS"_s, valorDigitadoDI(dbeDIVlrPagoCOFINS))
        .set(u"TIPO_INTERMEDIO"_s, wwdbcbbFormaImportacao->currentData())
        .set(u"CNPJ_ADQUIRENTE"_s, texto(dbedtCNPJAdquirente))
        .set(u"UF_ADQUIRENTE"_s, dblckUFAdquirente->currentData())
        .set(u"DATA_DESEMB"_s, QDateTime(wwdbdtmDIDesembDt->date(), QTime(0, 0)))
        .set(u"LOCAL_DESEMB"_s, texto(dbeDIDesembLocal))
        .set(u"UF_DESEMB"_s, dblckDIDesembUF->currentData())
        .set(u"COD_EXPORTADOR"_s, texto(dbeDIDesembCodExport))
        .set(u"VIA_TRANSP"_s, wwdbcbbViaTransp->currentData())
        .set(u"VR_AFRMM"_s, valorDigitadoDI(dbedtVrAFRMM));
    return d;
}

bool TfrmCadDI::actSalvarExecute()
{
    if (const std::optional<RecusaRegistro> r =
            GravaDeclaracaoLinha(nota_, item_, lido(), inclusao_)) {
        MensagemSistema(r->mensagem, u"I"_s);
        // The typed values stay in the window for the clerk to correct.
        focaCampoDI({{u"NUM_DI"_s, dbeDINum},
                     {u"CNPJ_ADQUIRENTE"_s, dbedtCNPJAdquirente},
                     {u"UF_ADQUIRENTE"_s, dblckUFAdquirente},
                     {u"LOCAL_DESEMB"_s, dbeDIDesembLocal},
                     {u"UF_DESEMB"_s, dblckDIDesembUF},
                     {u"COD_EXPORTADOR"_s, dbeDIDesembCodExport}},
                    r->campo);
        return false;
    }
    accept();
    return true;
}

TfrmCadAdiDI::TfrmCadAdiDI(NotaDigitada &nota, int item, RegistroNf adicao, bool inclusao,
                           QWidget *parent)
    : QDialog(parent), nota_(nota), item_(item), adicao_(std::move(adicao)), inclusao_(inclusao)
{
    setObjectName(u"frmCadAdiDI"_s);
    setWindowTitle(u":: Apontamento de Adição ::"_s);
    dbeNumDI = textoDI(this, "dbeNumDI", adicao_.value(u"NUM_DI"_s), 12);
    dbeNumDI->setReadOnly(true);
    dbeADINum = textoDI(this, "dbeADINum", adicao_.value(u"NUM_ADICAO"_s), 3);
    dbeADINum->setValidator(new QIntValidator(1, 100, dbeADINum));
    // An altered addition keeps its number, as a declaration does.
    dbeADINum->setReadOnly(!inclusao_);
    dbeADINumSeq = textoDI(this, "dbeADINumSeq", adicao_.value(u"NUM_ADICAO_SEQ"_s), 3);
    dbeADINumSeq->setValidator(new QIntValidator(1, 100, dbeADINumSeq));
    dbeADICodFabric = textoDI(this, "dbeADICodFabric", adicao_.value(u"COD_FABRIC"_s), 60);
    dbeADIVlrDesc =
        textoDI(this, "dbeADIVlrDesc", textoValorDI(adicao_.value(u"VLR_DESC_DI"_s)), 18);
    dbeNumAtoDrawback =
        textoDI(this, "dbeNumAtoDrawback", adicao_.value(u"NUM_ATO_DRAWBACK"_s), 20);
    dbeNumAtoDrawback->setToolTip(
        u"O número do Ato Concessório de Suspensão deve ser preenchido com 11 dígitos"
        " (AAAANNNNNND) e o número do Ato Concessório de Drawback Isenção deve ser preenchido"
        " com 9 dígitos (AANNNNNND). Campo obrigatório para os CFOPs 3127 e 3211."_s);
    auto *f = new QFormLayout;
    f->addRow(u"Número da DI"_s, dbeNumDI);
    f->addRow(u"Nº Adição"_s, dbeADINum);
    f->addRow(u"Nº Sequencial"_s, dbeADINumSeq);
    f->addRow(u"Cód. Fabricante"_s, dbeADICodFabric);
    f->addRow(u"Vlr. Desconto"_s, dbeADIVlrDesc);
    f->addRow(u"Nº Ato Concessório Drawback"_s, dbeNumAtoDrawback);
    auto *salvar = new QPushButton(u"Salvar"_s, this);
    salvar->setObjectName(u"actSalvar"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(f);
    layout->addWidget(salvar, 0, Qt::AlignRight);
    connect(salvar, &QPushButton::clicked, this, [this] { actSalvarExecute(); });
}

bool TfrmCadAdiDI::actSalvarExecute()
{
    RegistroNf a = adicao_;
    const auto inteiro = [](const QLineEdit *e) {
        bool ok = false;
        const int n = e->text().trimmed().toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    };
    a.set(u"NUM_ADICAO"_s, inteiro(dbeADINum))
        .set(u"NUM_ADICAO_SEQ"_s, inteiro(dbeADINumSeq))
        .set(u"COD_FABRIC"_s, dbeADICodFabric->text())
        .set(u"VLR_DESC_DI"_s, valorDigitadoDI(dbeADIVlrDesc))
        .set(u"NUM_ATO_DRAWBACK"_s, dbeNumAtoDrawback->text().trimmed().isEmpty()
                                        ? QVariant()
                                        : QVariant(dbeNumAtoDrawback->text().trimmed()));
    if (const std::optional<RecusaRegistro> r = GravaAdicaoLinha(nota_, item_, a, inclusao_)) {
        MensagemSistema(r->mensagem, u"I"_s);
        focaCampoDI({{u"NUM_ADICAO"_s, dbeADINum},
                     {u"NUM_ADICAO_SEQ"_s, dbeADINumSeq},
                     {u"COD_FABRIC"_s, dbeADICodFabric},
                     {u"VLR_DESC_DI"_s, dbeADIVlrDesc}},
                    r->campo);
        return false;
    }
    accept();
    return true;
}

TfrmConsDI::TfrmConsDI(db::Database &db, NotaDigitada &nota, int item, bool edita, QWidget *parent)
    : QDialog(parent), db_(db), nota_(nota), item_(item), edita_(edita)
{
    setObjectName(u"frmConsDI"_s);
    setWindowTitle(u":: Consulta/Cadastro de Declaração de Importação e Adição ::"_s);
    const auto grade = [this](const char *nome, const QStringList &titulos) {
        auto *g = new QTableWidget(0, int(titulos.size()), this);
        g->setObjectName(QLatin1String(nome));
        g->setHorizontalHeaderLabels(titulos);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
        return g;
    };
    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    wwdbgrdDI = grade("wwdbgrdDI", {u"Número da DI"_s, u"Data de Registro"_s,
                                    u"Local do Desembaraço Aduaneiro"_s, u"UF Desembaraço"_s,
                                    u"Data Desembaraço"_s, u"Cód. Exportador"_s,
                                    u"Tipo de Intermédio"_s, u"CNPJ Adquirente"_s,
                                    u"UF Adquirente"_s, u"Via de Transporte"_s, u"Vlr. AFRMM"_s});
    wwdbgrdADIDI = grade("wwdbgrdADIDI", {u"Nº Adição"_s, u"Nº Sequencial"_s, u"Cód. Fabricante"_s,
                                          u"Vlr. Desconto"_s});
    btnIncluirDI = botao("btnIncluirDI", u"Incluir"_s);
    btnAltDI = botao("btnAltDI", u"Alterar"_s);
    btnExcDI = botao("btnExcDI", u"Excluir"_s);
    btnIncluirADI = botao("btnIncluirADI", u"Incluir"_s);
    btnAltADI = botao("btnAltADI", u"Alterar"_s);
    btnExcADI = botao("btnExcADI", u"Excluir"_s);
    const auto grupo = [this](const QString &titulo, QTableWidget *g,
                              std::initializer_list<QPushButton *> botoes, const QString &nota) {
        auto *box = new QGroupBox(titulo, this);
        auto *l = new QVBoxLayout(box);
        auto *linha = new QHBoxLayout;
        for (QPushButton *b : botoes)
            linha->addWidget(b);
        linha->addStretch();
        linha->addWidget(new QLabel(nota, box));
        l->addLayout(linha);
        l->addWidget(g);
        return box;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo(u"Declaração de Importação - DI"_s, wwdbgrdDI,
                            {btnIncluirDI, btnAltDI, btnExcDI},
                            u"Cada produto deve possuir uma ou mais DI's."_s));
    layout->addWidget(grupo(u"Adições da DI"_s, wwdbgrdADIDI, {btnIncluirADI, btnAltADI, btnExcADI},
                            u"Cada DI deve conter pelo menos uma Adição."_s));
    auto *produto = new QGroupBox(u"Produto"_s, this);
    (new QVBoxLayout(produto))->addWidget(paginasProduto());
    layout->addWidget(produto);

    connect(btnIncluirDI, &QPushButton::clicked, this, [this] { abreDI(true); });
    connect(btnAltDI, &QPushButton::clicked, this, [this] { abreDI(false); });
    connect(btnExcDI, &QPushButton::clicked, this, &TfrmConsDI::btnExcDIClick);
    connect(btnIncluirADI, &QPushButton::clicked, this, [this] { abreAdicao(true); });
    connect(btnAltADI, &QPushButton::clicked, this, [this] { abreAdicao(false); });
    connect(btnExcADI, &QPushButton::clicked, this, &TfrmConsDI::btnExcADIClick);
    connect(wwdbgrdDI, &QTableWidget::currentCellChanged, this, [this] { mostraAdicoes(); });
    if (RegistroNf *l = linha(); l && edita_)
        CalculaBasesImpostosDI(*l);
    mostra();
}

TfrmConsDI::~TfrmConsDI()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

RegistroNf *TfrmConsDI::linha()
{
    for (ItemRascunhoNf &ir : nota_.itens)
        if (ir.item == item_)
            return &ir.campos;
    return nullptr;
}

void TfrmConsDI::mostra()
{
    const std::vector<RegistroNf> &dis = nota_.declaracoesImportacao[item_];
    wwdbgrdDI->setRowCount(int(dis.size()));
    for (int r = 0; r < int(dis.size()); ++r) {
        const RegistroNf &d = dis[std::size_t(r)];
        const QStringList textos{d.value(u"NUM_DI"_s).toString(),
                                 db::toDate(d.value(u"DATA_DI"_s)).toString(u"dd/MM/yyyy"_s),
                                 d.value(u"LOCAL_DESEMB"_s).toString(),
                                 d.value(u"UF_DESEMB"_s).toString(),
                                 db::toDate(d.value(u"DATA_DESEMB"_s)).toString(u"dd/MM/yyyy"_s),
                                 d.value(u"COD_EXPORTADOR"_s).toString(),
                                 DescricaoTipoIntermedio(d.value(u"TIPO_INTERMEDIO"_s).toInt()),
                                 d.value(u"CNPJ_ADQUIRENTE"_s).toString(),
                                 d.value(u"UF_ADQUIRENTE"_s).toString(),
                                 DescricaoViaTransporte(d.value(u"VIA_TRANSP"_s).toInt()),
                                 textoValorDI(d.value(u"VR_AFRMM"_s))};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            if (c == 10)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbgrdDI->setItem(r, c, cel);
        }
    }
    if (!dis.empty() && wwdbgrdDI->currentRow() < 0)
        wwdbgrdDI->setCurrentCell(0, 0);
    mostraAdicoes();
    mostraLinha();
    for (QWidget *w : std::initializer_list<QWidget *>{
             btnIncluirDI, btnAltDI, btnExcDI, btnTotalBCICMS, btnAplicBCCofins, btnAplicBCPis})
        w->setEnabled(edita_);
    for (QWidget *w : std::initializer_list<QWidget *>{btnIncluirADI, btnAltADI, btnExcADI})
        w->setEnabled(edita_ && !dis.empty());
}

QString TfrmConsDI::diAtual() const
{
    const int r = wwdbgrdDI->currentRow();
    return r >= 0 && wwdbgrdDI->item(r, 0) ? wwdbgrdDI->item(r, 0)->text().trimmed() : QString();
}

void TfrmConsDI::mostraAdicoes()
{
    const QString numero = diAtual();
    wwdbgrdADIDI->setRowCount(0);
    for (const RegistroNf &a : nota_.adicoes[item_]) {
        if (a.value(u"NUM_DI"_s).toString().trimmed() != numero)
            continue;
        const int r = wwdbgrdADIDI->rowCount();
        wwdbgrdADIDI->insertRow(r);
        const QStringList textos{
            a.value(u"NUM_ADICAO"_s).toString(), a.value(u"NUM_ADICAO_SEQ"_s).toString(),
            a.value(u"COD_FABRIC"_s).toString(), textoValorDI(a.value(u"VLR_DESC_DI"_s))};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            if (c != 2)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbgrdADIDI->setItem(r, c, cel);
        }
    }
}

void TfrmConsDI::abreDI(bool inclusao)
{
    if (!edita_)
        return;
    RegistroNf di = NovaDeclaracaoImportacao(db_.serverDateTime().date());
    if (!inclusao) {
        const QString numero = diAtual();
        const std::vector<RegistroNf> &dis = nota_.declaracoesImportacao[item_];
        const auto it = std::find_if(dis.begin(), dis.end(), [&numero](const RegistroNf &d) {
            return d.value(u"NUM_DI"_s).toString().trimmed() == numero;
        });
        if (it == dis.end())
            return;
        di = *it;
    }
    TfrmCadDI cadastro(db_, nota_, item_, di, inclusao, this);
    cadastro.exec();
    mostra();
}

void TfrmConsDI::abreAdicao(bool inclusao)
{
    const QString numero = diAtual();
    if (!edita_ || numero.isEmpty())
        return;
    RegistroNf adicao = RegistroNf(u"NF_LANC_ITEM_DI_ADI"_s).set(u"NUM_DI"_s, numero);
    if (!inclusao) {
        const int r = wwdbgrdADIDI->currentRow();
        if (r < 0)
            return;
        const int n = wwdbgrdADIDI->item(r, 0)->text().toInt();
        for (const RegistroNf &a : nota_.adicoes[item_])
            if (a.value(u"NUM_DI"_s).toString().trimmed() == numero &&
                a.value(u"NUM_ADICAO"_s).toInt() == n)
                adicao = a;
    }
    TfrmCadAdiDI cadastro(nota_, item_, adicao, inclusao, this);
    cadastro.exec();
    mostra();
}

void TfrmConsDI::btnExcDIClick()
{
    const QString numero = diAtual();
    if (!edita_ || numero.isEmpty() ||
        !ConfirmacaoSistema(u"Confirma exclusão da DI selecionada?"_s, u"N"_s))
        return;
    ExcluiDeclaracaoLinha(nota_, item_, numero);
    wwdbgrdDI->setCurrentCell(-1, -1);
    mostra();
}

void TfrmConsDI::btnExcADIClick()
{
    const int r = wwdbgrdADIDI->currentRow();
    if (!edita_ || r < 0 ||
        !ConfirmacaoSistema(u"Confirma exclusão da Adição selecionada?"_s, u"N"_s))
        return;
    ExcluiAdicaoLinha(nota_, item_, diAtual(), wwdbgrdADIDI->item(r, 0)->text().toInt());
    mostra();
}

void TfrmConsDI::btnTotalBCICMSClick()
{
    RegistroNf *l = linha();
    if (!edita_ || !l)
        return;
    ZeraValoresNulosItemNF(*l);
    if (const std::optional<RecusaRegistro> r = TotalizaBCICMSImportacao(*l)) {
        MensagemSistema(r->mensagem, u"I"_s);
        return;
    }
    mostra();
}

QWidget *TfrmConsDI::paginaCampos(std::initializer_list<DefCampo> campos)
{
    auto *pagina = new QWidget(this);
    auto *grade = new QGridLayout(pagina);
    int n = 0;
    for (const DefCampo &d : campos) {
        auto *e = new QLineEdit(pagina);
        const QString coluna = QLatin1String(d.coluna);
        e->setObjectName(u"dbedt"_s + coluna);
        e->setReadOnly(!(d.editavel && edita_));
        if (d.tipo != TipoCampo::Texto)
            e->setAlignment(Qt::AlignRight);
        // Three label/edit pairs a row keep every page within the window's height.
        grade->addWidget(new QLabel(QString::fromUtf8(d.rotulo), pagina), n / 3, (n % 3) * 2);
        grade->addWidget(e, n / 3, (n % 3) * 2 + 1);
        ++n;
        campos_.push_back({coluna, e, d.tipo});
        if (d.editavel)
            connect(e, &QLineEdit::editingFinished, this,
                    [this, coluna] { saiCampoLinha(coluna); });
    }
    grade->setRowStretch(n / 3 + 1, 1);
    return pagina;
}

QWidget *TfrmConsDI::paginasProduto()
{
    using T = TipoCampo;
    pgcProdImpostos = new QTabWidget(this);
    pgcProdImpostos->setObjectName(u"pgcProdImpostos"_s);
    const auto ajuda = [this](QWidget *pagina, QPushButton *botao, const QString &texto) {
        auto *l = qobject_cast<QGridLayout *>(pagina->layout());
        auto *h = new QPushButton(u"?"_s, pagina);
        h->setObjectName(u"btnHelp"_s + botao->objectName().mid(3));
        connect(h, &QPushButton::clicked, this, [texto] { MensagemSistema(texto, u"I"_s); });
        const int linha = l->rowCount();
        l->addWidget(botao, linha, 0);
        l->addWidget(h, linha, 1, Qt::AlignLeft);
    };
    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    pgcProdImpostos->addTab(paginaCampos({{"ITEM", "Item", T::Inteiro, false},
                                          {"PRODUTO", "Produto", T::Texto, false},
                                          {"QTD", "Qtde.", T::Quantidade, false},
                                          {"VR_UNIT", "Vlr. Unitário", T::Valor, false},
                                          {"VR_TOTAL", "Vlr. Total", T::Valor, true},
                                          {"QTD_TRIB", "Qtde. Tributável", T::Quantidade, false},
                                          {"EX_TIPI", "EX TIPI", T::Inteiro, true},
                                          {"NUMERO_FCI", "Número FCI", T::Texto, true}}),
                            u".. Produto .."_s);
    // The line keeps the product's code only: its description comes from the register.
    edtDescricaoProduto = new QLineEdit(this);
    edtDescricaoProduto->setObjectName(u"dbedtDescricao"_s);
    edtDescricaoProduto->setReadOnly(true);
    if (const RegistroNf *l = linha())
        if (const std::optional<QString> d = app::DescricaoProduto(
                db_, nota_.codEmp, l->value(u"PRODUTO"_s).toString().trimmed().toInt()))
            edtDescricaoProduto->setText(d->trimmed());
    auto *gradeProduto = qobject_cast<QGridLayout *>(pgcProdImpostos->widget(0)->layout());
    gradeProduto->addWidget(new QLabel(u"Descrição"_s, pgcProdImpostos->widget(0)),
                            gradeProduto->rowCount(), 0);
    gradeProduto->addWidget(edtDescricaoProduto, gradeProduto->rowCount() - 1, 1, 1, 5);
    campoLinha(u"QTD_TRIB"_s)
        ->setToolTip(u"Calculada através do fator de conversão para unidade tributável"_s);
    pgcProdImpostos->addTab(paginaCampos({{"VR_BC_II", "BC II", T::Valor, true},
                                          {"VR_DESP_ADU_II", "Desp. Aduaneiras", T::Valor, true},
                                          {"VR_IOF_II", "Vlr. IOF", T::Valor, true},
                                          {"VR_II", "Vlr. II", T::Valor, true}}),
                            u".. II .."_s);
    pgcProdImpostos->addTab(paginaCampos({{"CST_IPI", "CST IPI", T::Texto, false},
                                          {"PERC_IPI", "% IPI", T::Valor, false},
                                          {"BC_IPI", "BC IPI", T::Valor, true},
                                          {"VR_IPI", "Vlr. IPI", T::Valor, true}}),
                            u".. IPI .."_s);
    QWidget *pis = paginaCampos({{"CST_PIS", "CST PIS", T::Texto, false},
                                 {"ALIQ_PIS", "% PIS", T::Valor, false},
                                 {"BC_PIS", "BC PIS", T::Valor, true},
                                 {"VR_PIS", "Vlr. PIS", T::Valor, true}});
    btnAplicBCCofins = botao("btnAplicBCCofins", u"Aplica BC COFINS"_s);
    ajuda(pis, btnAplicBCCofins,
          u"Aplica BC PIS:\n\naplica o valor da BC do COFINS ao valor da BC do PIS"_s);
    pgcProdImpostos->addTab(pis, u".. PIS .."_s);
    QWidget *cofins = paginaCampos({{"CST_COFINS", "CST COFINS", T::Texto, false},
                                    {"ALIQ_COFINS", "% COFINS", T::Valor, false},
                                    {"BC_COFINS", "BC COFINS", T::Valor, true},
                                    {"VR_COFINS", "Vlr. COFINS", T::Valor, true}});
    btnAplicBCPis = botao("btnAplicBCPis", u"Aplica BC PIS"_s);
    ajuda(cofins, btnAplicBCPis,
          u"Aplica BC COFINS:\n\naplica o valor da BC do PIS ao valor da BC do COFINS"_s);
    pgcProdImpostos->addTab(cofins, u".. COFINS .."_s);
    pgcProdImpostos->addTab(paginaCampos({{"VR_FRETE", "Vlr. Frete", T::Valor, true},
                                          {"VR_SEGURO", "Vlr. Seguro", T::Valor, true},
                                          {"VR_DESCONTO", "Vlr. Desconto", T::Valor, true},
                                          {"VR_DESPACESS", "Desp. Acessórias", T::Valor, true}}),
                            u".. Outros .."_s);
    QWidget *icms = paginaCampos({{"SIT_TRIB", "Sit. Trib.", T::Texto, false},
                                  {"ICMS", "% ICMS", T::Valor, false},
                                  {"VR_LV_BASE_CALC_ICMS", "BC ICMS", T::Valor, true},
                                  {"VR_LV_ICMS", "Vlr. ICMS", T::Valor, true},
                                  {"BC_ICMS_ST", "BC ICMS ST", T::Valor, true},
                                  {"VR_ICMS_ST", "Vlr. ICMS ST", T::Valor, true}});
    btnTotalBCICMS = botao("btnTotalBCICMS", u"Totaliza BC ICMS"_s);
    ajuda(icms, btnTotalBCICMS,
          u"Totaliza BC ICMS:\n\nAplica para a BC do ICMS o \nVr. Produto + Despesas + IPI + II + "
          u"PIS + COFINS\n/ ((100 - Aliq ICMS)/100) \n** IMPORTANTE **\nEsta soma NÃO é regra para "
          u"o total da BC do ICMS,\nquando importação, apenas um facilitador para o processo"_s);
    pgcProdImpostos->addTab(icms, u".. ICMS .."_s);
    QWidget *pedido = paginaCampos({{"NUM_PED_COMPRA", "Pedido de Compra", T::Texto, true},
                                    {"NUM_ITEM_PED_COMPRA", "Item do Pedido", T::Inteiro, true}});
    qobject_cast<QGridLayout *>(pedido->layout())
        ->addWidget(new QLabel(u"Informação de interesse do emissor para controle B2B."_s, pedido),
                    2, 0, 1, 6);
    pgcProdImpostos->addTab(pedido, u".. Pedido de Compra .."_s);
    pgcProdImpostos->setCurrentIndex(0);
    edtBaseIcms = campoLinha(u"VR_LV_BASE_CALC_ICMS"_s);
    edtVrIcms = campoLinha(u"VR_LV_ICMS"_s);
    connect(btnTotalBCICMS, &QPushButton::clicked, this, &TfrmConsDI::btnTotalBCICMSClick);
    const auto aplica = [this](void (*regra)(RegistroNf &)) {
        RegistroNf *l = linha();
        if (!edita_ || !l)
            return;
        regra(*l);
        mostraLinha();
    };
    connect(btnAplicBCCofins, &QPushButton::clicked, this,
            [aplica] { aplica(&AplicaBCCofinsNoPis); });
    connect(btnAplicBCPis, &QPushButton::clicked, this, [aplica] { aplica(&AplicaBCPisNaCofins); });
    return pgcProdImpostos;
}

QLineEdit *TfrmConsDI::campoLinha(const QString &coluna) const
{
    for (const CampoLinha &c : campos_)
        if (c.coluna == coluna)
            return c.edit;
    return nullptr;
}

void TfrmConsDI::mostraLinha()
{
    const RegistroNf *l = linha();
    for (const CampoLinha &c : campos_) {
        const QVariant v = l ? l->value(c.coluna) : QVariant();
        switch (c.tipo) {
        case TipoCampo::Valor:
            c.edit->setText(textoValorDI(v));
            break;
        case TipoCampo::Quantidade:
            c.edit->setText(v.isNull() ? QString() : formatFloat(u"#,##0.000"_s, v.toDouble()));
            break;
        case TipoCampo::Texto:
        case TipoCampo::Inteiro:
            c.edit->setText(v.toString().trimmed());
            break;
        }
    }
}

void TfrmConsDI::saiCampoLinha(const QString &coluna)
{
    RegistroNf *l = linha();
    const auto it = std::find_if(campos_.begin(), campos_.end(),
                                 [&coluna](const CampoLinha &c) { return c.coluna == coluna; });
    if (!edita_ || !l || it == campos_.end())
        return;
    const QString texto = it->edit->text().trimmed();
    if (it->tipo == TipoCampo::Texto) {
        l->set(coluna, texto.isEmpty() ? QVariant() : QVariant(texto));
    } else if (it->tipo == TipoCampo::Inteiro) {
        bool ok = false;
        const int n = texto.toInt(&ok);
        l->set(coluna, ok ? QVariant(n) : QVariant());
    } else {
        l->set(coluna, valorDigitadoDI(it->edit));
    }
    using TI = TributoImportacao;
    static const QList<std::pair<QString, TI>> bases{{u"BC_IPI"_s, TI::Ipi},
                                                     {u"BC_PIS"_s, TI::Pis},
                                                     {u"BC_COFINS"_s, TI::Cofins},
                                                     {u"VR_LV_BASE_CALC_ICMS"_s, TI::Icms}};
    static const QList<std::pair<QString, TI>> valores{
        {u"VR_IPI"_s, TI::Ipi}, {u"VR_PIS"_s, TI::Pis}, {u"VR_COFINS"_s, TI::Cofins}};
    if (coluna == u"VR_II"_s)
        AplicaValorIIImportacao(*l);
    for (const auto &b : bases)
        if (b.first == coluna)
            RecalculaValorImpostoDI(*l, b.second);
    for (const auto &v : valores)
        if (v.first == coluna)
            RecalculaBaseImpostoDI(*l, v.second);
    mostraLinha();
}

void TfrmConsDI::done(int r)
{
    // The next line may take this line's declarations.
    GuardaDIUltimoItem(nota_, item_);
    QDialog::done(r);
}

} // namespace tarvo::invoicing
