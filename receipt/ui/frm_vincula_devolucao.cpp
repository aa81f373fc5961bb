#include "receipt/ui/frm_vincula_devolucao.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receipt {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

enum Coluna { cSelecionar, cCodPed, cCodProd, cQtd, cQtdDevolvida, cVlrUnit, cVlrTotal, cCodVend };

QDateEdit *campoData(QWidget *parent, const char *nome, const QDate &data)
{
    auto *e = new QDateEdit(data, parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

int empresaAtual()
{
    db::TRyApplicationContextCompanyData c;
    db::TRyApplicationContext::GetCompanyData(c);
    return c.companyCode;
}

} // namespace

TfrmVinculaDevolucao::TfrmVinculaDevolucao(db::Database &db, QList<ItemXMLEntrada> &itens,
                                           QWidget *parent)
    : QDialog(parent), db_(db), itens_(itens)
{
    setObjectName(QStringLiteral("TfrmVinculaDevolucao"));
    setWindowTitle(S(":: Devolução :: "));
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QGridLayout;
    dbeFilial = new QLineEdit(this);
    dbeFilial->setObjectName(QStringLiteral("dbeFilial"));
    dbeFilial->setReadOnly(true);
    dbeCliente = new QLineEdit(this);
    dbeCliente->setObjectName(QStringLiteral("dbeCliente"));
    dbeCliente->setReadOnly(true);
    edtNumDoc = new QLineEdit(this);
    edtNumDoc->setObjectName(QStringLiteral("edtNumDoc"));
    // Keys are filtered as typed; a pasted text is still read number by number at the search.
    edtNumDoc->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edtNumDoc));
    topo->addWidget(new QLabel(QStringLiteral("Filial"), this), 0, 0);
    topo->addWidget(dbeFilial, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 0);
    topo->addWidget(dbeCliente, 1, 1);
    topo->addWidget(new QLabel(S("Cód. Documento "), this), 2, 0);
    topo->addWidget(edtNumDoc, 2, 1);
    btnSalvar2 = new QPushButton(QStringLiteral("?"), this);
    btnSalvar2->setObjectName(QStringLiteral("btnSalvar2"));
    topo->addWidget(btnSalvar2, 2, 2);
    raiz->addLayout(topo);

    auto *filtros = new QHBoxLayout;
    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), this);
    tipo->setObjectName(QStringLiteral("rdgTipo"));
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdbPedido = new QRadioButton(QStringLiteral("PD "), tipo);
    rdbPedido->setObjectName(QStringLiteral("rdbPedido"));
    rdbNota = new QRadioButton(QStringLiteral("NF"), tipo);
    rdbNota->setObjectName(QStringLiteral("rdbNota"));
    tipoLayout->addWidget(rdbPedido);
    tipoLayout->addWidget(rdbNota);
    filtros->addWidget(tipo);
    auto *periodo = new QGroupBox(S("Período"), this);
    auto *periodoLayout = new QHBoxLayout(periodo);
    const QDate hoje = db_.serverDateTime().date();
    dbedtDataInicial = campoData(periodo, "dbedtDataInicial", hoje.addDays(-30));
    dbedtDataFinal = campoData(periodo, "dbedtDataFinal", hoje);
    periodoLayout->addWidget(new QLabel(QStringLiteral("Inicial "), periodo));
    periodoLayout->addWidget(dbedtDataInicial);
    periodoLayout->addWidget(new QLabel(QStringLiteral("Final "), periodo));
    periodoLayout->addWidget(dbedtDataFinal);
    filtros->addWidget(periodo);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    filtros->addWidget(btnPesquisar);
    raiz->addLayout(filtros);

    wwdbgridDocumentos = new QTableWidget(0, 8, this);
    wwdbgridDocumentos->setObjectName(QStringLiteral("wwdbgridDocumentos"));
    wwdbgridDocumentos->setHorizontalHeaderLabels(
        {QStringLiteral("Sel."), S("Cód. Pedido "), S("Cód. Produto "), QStringLiteral("Qtd "),
         QStringLiteral("Qtd Devolvida "), S("Vlr. Unitário"), QStringLiteral("Vlr. Total"),
         S("Cód. Vendedor")});
    wwdbgridDocumentos->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(wwdbgridDocumentos);
    raiz->addWidget(new QLabel(S("* Selecionar documento(s) para inserir Qtd Devolvida"), this));

    auto *botoes = new QHBoxLayout;
    chkSelecionaTodos = new QCheckBox(QStringLiteral("Seleciona todos"), this);
    chkSelecionaTodos->setObjectName(QStringLiteral("chkSelecionaTodos"));
    chkGeraFinanceiro = new QCheckBox(QStringLiteral("Gera Financeiro"), this);
    chkGeraFinanceiro->setObjectName(QStringLiteral("chkGeraFinanceiro"));
    chkGeraFinanceiro->setChecked(true);
    btbtnValidarDev = new QPushButton(QStringLiteral("Validar Qtd Devolvida"), this);
    btbtnValidarDev->setObjectName(QStringLiteral("btbtnValidarDev"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar "), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    botoes->addWidget(chkSelecionaTodos);
    botoes->addWidget(chkGeraFinanceiro);
    botoes->addStretch();
    botoes->addWidget(btbtnValidarDev);
    botoes->addWidget(btnSalvar);
    raiz->addLayout(botoes);

    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmVinculaDevolucao::Pesquisa);
    connect(btbtnValidarDev, &QPushButton::clicked, this, &TfrmVinculaDevolucao::Valida);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmVinculaDevolucao::Salva);
    connect(btnSalvar2, &QPushButton::clicked, this, [] {
        MensagemSistema(S("Para casos com mais de um documento vinculado para a geração da "
                          "devolução!\rAdicionar os números dos documentos separados por vírgula!"
                          "\r\rExemplo:\r123,456,789"),
                        QStringLiteral("I"));
    });
    connect(chkSelecionaTodos, &QCheckBox::toggled, this, [this](bool marcado) {
        for (DocumentoDevolucao &d : linhas_)
            d.Selecionar = marcado;
        mostra();
    });
    connect(wwdbgridDocumentos, &QTableWidget::cellChanged, this,
            &TfrmVinculaDevolucao::celulaEditada);
}

TfrmVinculaDevolucao::~TfrmVinculaDevolucao()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmVinculaDevolucao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dbeFilial->setText(FilialTexto);
    dbeCliente->setText(QString::number(CodCliente) + QStringLiteral(" - ") + RazaoSocial);
    rdbPedido->setChecked(true);
    edtNumDoc->setFocus();
    QtdValidada = false;
}

void TfrmVinculaDevolucao::Pesquisa()
{
    FiltroDevolucao f;
    f.empresa = empresaAtual();
    f.cliente = CodCliente;
    f.numeros = edtNumDoc->text();
    f.tipo = rdbNota->isChecked() ? 1 : 0;
    f.inicial = dbedtDataInicial->date();
    f.final = dbedtDataFinal->date();
    QString campo;
    const QString recusa = ValidaCamposDevolucao(f, campo);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        if (QWidget *w = findChild<QWidget *>(campo))
            w->setFocus();
        return;
    }
    FilialDevolucao = FilialTexto.trimmed().section(QLatin1Char('-'), 0, 0).toInt();
    f.filial = FilialDevolucao;
    try {
        linhas_ = PesquisaDocumentosDevolucao(db_, f);
    } catch (const std::exception &e) {
        linhas_.clear();
        mostra();
        MensagemSistema(S("Erro ao pesquisar documento(s)!\r") + errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    pesquisouLinhas_ = !linhas_.isEmpty();
    QtdValidada = false;
    mostra();
    if (linhas_.isEmpty())
        MensagemSistema(QStringLiteral("Nenhum documento encontrado!"), QStringLiteral("I"));
}

void TfrmVinculaDevolucao::mostra()
{
    mostrando_ = true;
    wwdbgridDocumentos->setRowCount(int(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const DocumentoDevolucao &d = linhas_[i];
        auto *sel = new QTableWidgetItem;
        sel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        sel->setCheckState(d.Selecionar ? Qt::Checked : Qt::Unchecked);
        wwdbgridDocumentos->setItem(i, cSelecionar, sel);
        const QString textos[] = {QString::number(d.CodPed), QString::number(d.Cod_Prod),
                                  formatFloat(d.Qtd, 2),     formatFloat(d.QtdDevolvida, 2),
                                  formatFloat(d.VlrUnit, 2), formatFloat(d.VlrTotal, 2),
                                  QString::number(d.CodVend)};
        for (int c = cCodPed; c <= cCodVend; ++c) {
            auto *item = new QTableWidgetItem(textos[c - 1]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c == cQtdDevolvida) {
                flags |= Qt::ItemIsEditable;
                item->setBackground(QColor(0xC0, 0xDC, 0xC0)); // money green
            }
            if (c >= cQtd && c <= cVlrTotal)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setFlags(flags);
            wwdbgridDocumentos->setItem(i, c, item);
        }
    }
    mostrando_ = false;
}

void TfrmVinculaDevolucao::celulaEditada(int linha, int coluna)
{
    if (mostrando_ || linha < 0 || linha >= linhas_.size())
        return;
    DocumentoDevolucao &d = linhas_[linha];
    if (coluna == cSelecionar) {
        d.Selecionar = wwdbgridDocumentos->item(linha, coluna)->checkState() == Qt::Checked;
        return;
    }
    if (coluna != cQtdDevolvida)
        return;
    d.QtdDevolvida = TextoParaValor(wwdbgridDocumentos->item(linha, coluna)->text());
    const QString recusa = AjustaQtdDevolvida(d);
    mostra();
    if (!recusa.isEmpty())
        MensagemSistema(recusa, QStringLiteral("I"));
}

void TfrmVinculaDevolucao::Valida()
{
    if (!pesquisouLinhas_)
        return;
    const ResultadoValidacaoDevolucao r = ValidaQtdDevolvida(itens_, linhas_, FilialDevolucao);
    QtdValidada = r.validado;
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, QStringLiteral("I"));
}

void TfrmVinculaDevolucao::Salva()
{
    if (linhas_.isEmpty() || !pesquisouLinhas_)
        return;
    if (!QtdValidada) {
        MensagemSistema(QStringLiteral("Validar Quantidade Devolvida antes de salvar!"),
                        QStringLiteral("I"));
        return;
    }
    geraFinanceiro = chkGeraFinanceiro->isChecked();
    bool algum = false;
    for (const DocumentoDevolucao &d : linhas_)
        algum = algum || d.Selecionar;
    if (algum) {
        MensagemSistema(S("Documento vinculado com sucesso para realizar a devolução!"),
                        QStringLiteral("I"));
        accept();
    }
}

} // namespace tarvo::receipt
