#include "taxbooks/ui/frm_conv5795_sint.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/rich_text_log.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

const char *const kEstados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

QDateEdit *campoData(const char *nome, QWidget *parent)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QCheckBox *caixa(const char *nome, const char *texto, QWidget *parent)
{
    auto *c = new QCheckBox(QString::fromUtf8(texto), parent);
    c->setObjectName(QLatin1String(nome));
    return c;
}

} // namespace

TfrmConv5795Sint::TfrmConv5795Sint(QWidget *parent)
    : TfrmConv5795Sint(db::TRyApplicationContext::ADOConnection(), db::currentCompany(), parent)
{
}

TfrmConv5795Sint::TfrmConv5795Sint(db::Database &db, int empresa, QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa)
{
    setObjectName(QStringLiteral("TfrmConv5795Sint"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tlbButton"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actGerSin = toolbar->addAction(QStringLiteral("Gerar Sintegra"));
    actGerSin->setObjectName(QStringLiteral("actGerSin"));
    actGerSin->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    actAbrirArq = toolbar->addAction(QStringLiteral("Abrir Arquivo"));
    actAbrirArq->setObjectName(QStringLiteral("actAbrirArq"));
    actSalvar = toolbar->addAction(QStringLiteral("Salvar Log"));
    actSalvar->setObjectName(QStringLiteral("actSalvar"));
    layout->addWidget(toolbar);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    auto *sintegra = new QWidget(pgcPrincipal);
    montaFiltros(sintegra);
    pgcPrincipal->addTab(sintegra, QStringLiteral("Sintegra"));
    auto *registros = new QWidget(pgcPrincipal);
    montaRegistros1011(registros);
    pgcPrincipal->addTab(registros, QStringLiteral("Registros 10/11"));
    layout->addWidget(pgcPrincipal);

    retDesc = new QTextEdit(this);
    retDesc->setObjectName(QStringLiteral("retDesc"));
    retDesc->setReadOnly(true);
    retDesc->setLineWrapMode(QTextEdit::NoWrap);
    retDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    retDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    retDesc->setMinimumHeight(140);
    layout->addWidget(retDesc, 1);

    connect(actGerSin, &QAction::triggered, this, [this] { actGerSinExecute(); });
    connect(actAbrirArq, &QAction::triggered, this, [this] { actAbrirArqExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actOpenDialog, &QAction::triggered, this, [this] { actOpenDialogExecute(); });
    connect(bttRegistros, &QPushButton::clicked, this, [this] { bttRegistrosClick(); });
    connect(ckbRegistro74, &QCheckBox::toggled, this, [this] { ckbRegistro74Click(); });
    carregaListas();
}

void TfrmConv5795Sint::montaFiltros(QWidget *pagina)
{
    auto *grupo = new QGroupBox(QStringLiteral("Filtros"), pagina);
    grupo->setObjectName(QStringLiteral("grbFiltros"));
    auto *form = new QGridLayout(grupo);
    form->addWidget(new QLabel(QStringLiteral("Data de "), grupo), 0, 0);
    dtpDtIni = campoData("dtpDtIni", grupo);
    dtpDtFim = campoData("dtpDtFim", grupo);
    auto *datas = new QHBoxLayout;
    datas->addWidget(dtpDtIni);
    datas->addWidget(new QLabel(QStringLiteral("até"), grupo));
    datas->addWidget(dtpDtFim);
    datas->addStretch();
    form->addLayout(datas, 0, 1);
    form->addWidget(new QLabel(u8("Natureza da Operação"), grupo), 1, 0);
    cbbNatOp = new QComboBox(grupo);
    cbbNatOp->setObjectName(QStringLiteral("cbbNatOp"));
    cbbNatOp->addItems(
        {u8("1- Interestaduais somente operações sujeitas ao regime de Substituição Tributária"),
         u8("2- Interestaduais operações com ou sem Substituição Tributária "),
         u8("3- Totalidade das operações do informante")});
    cbbNatOp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbbNatOp->setMinimumContentsLength(30);
    form->addWidget(cbbNatOp, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Filial"), grupo), 2, 0);
    dblckFilial = new QComboBox(grupo);
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    form->addWidget(dblckFilial, 2, 1);

    ckbRegistro53 = caixa("ckbRegistro53", "Registro 53 (ST)", grupo);
    ckbRegistro70 = caixa("ckbRegistro70", "Registro 70 (Tomador/Prestador de Serv. de Transp.)", grupo);
    ckbRegistro88EAN = caixa("ckbRegistro88EAN", "Registro 88 EAN", grupo);
    ckbRegistro74 = caixa("ckbRegistro74", "Registro 74 (Inventário)", grupo);
    mskedtInv = new QLineEdit(grupo);
    mskedtInv->setObjectName(QStringLiteral("mskedtInv"));
    mskedtInv->setInputMask(QStringLiteral("99/0000;_"));
    mskedtInv->setMaximumWidth(90);
    mskedtInv->setVisible(false);
    chkSaidasMGSemECF = caixa("chkSaidasMGSemECF", "Somente Saidas para UF", grupo);
    dblckEstado = new QComboBox(grupo);
    dblckEstado->setObjectName(QStringLiteral("dblckEstado"));
    auto *inventario = new QHBoxLayout;
    inventario->addWidget(ckbRegistro74);
    inventario->addWidget(mskedtInv);
    inventario->addStretch();
    auto *uf = new QHBoxLayout;
    uf->addWidget(chkSaidasMGSemECF);
    uf->addWidget(dblckEstado);
    uf->addStretch();
    form->addWidget(ckbRegistro53, 3, 0, 1, 2);
    form->addLayout(inventario, 4, 0, 1, 2);
    form->addWidget(ckbRegistro70, 5, 0, 1, 2);
    form->addLayout(uf, 6, 0, 1, 2);
    form->addWidget(ckbRegistro88EAN, 7, 0, 1, 2);

    form->addWidget(new QLabel(u8("Caminho do arquivo de saída"), grupo), 8, 0);
    edtArqSaida = new QLineEdit(grupo);
    edtArqSaida->setObjectName(QStringLiteral("edtArqSaida"));
    auto *botao = new QToolButton(grupo);
    botao->setObjectName(QStringLiteral("spbOpenDialog"));
    actOpenDialog = new QAction(QStringLiteral("..."), this);
    actOpenDialog->setObjectName(QStringLiteral("actOpenDialog"));
    actOpenDialog->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    botao->setDefaultAction(actOpenDialog);
    auto *saida = new QHBoxLayout;
    saida->addWidget(edtArqSaida, 1);
    saida->addWidget(botao);
    form->addLayout(saida, 8, 1);
    bttRegistros = new QPushButton(QStringLiteral("Registros"), grupo);
    bttRegistros->setObjectName(QStringLiteral("bttRegistros"));
    form->addWidget(bttRegistros, 9, 1, Qt::AlignRight);

    auto *l = new QVBoxLayout(pagina);
    l->addWidget(grupo);
    l->addStretch();
}

void TfrmConv5795Sint::montaRegistros1011(QWidget *pagina)
{
    auto *form = new QFormLayout(pagina);
    cbbFinArq = new QComboBox(pagina);
    cbbFinArq->setObjectName(QStringLiteral("cbbFinArq"));
    cbbFinArq->addItems(
        {u8("1- Normal"),
         u8("2- Retificação total de arquivo: substituição total de informações prestadas pelo "
            "contribuinte referentes a este período"),
         u8("3- Retificação aditiva de arquivo: acréscimo de informação não incluída em "
            "arquivos já apresentados"),
         u8("4- Desfazimento: arquivo de informação referente a operações/prestações não "
            "efetivadas . Neste caso, o arquivo deverá conter, além dos registros tipo 10 e "
            "tipo 90, apenas os registros Referentes as operações/prestações não efetivadas")});
    cbbFinArq->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbbFinArq->setMinimumContentsLength(30);
    form->addRow(QStringLiteral("Finalidade do Arquivo"), cbbFinArq);
    edtContato = new QLineEdit(pagina);
    edtContato->setObjectName(QStringLiteral("edtContato"));
    edtContato->setMaxLength(28);
    connect(edtContato, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtContato->cursorPosition();
        edtContato->setText(t.toUpper());
        edtContato->setCursorPosition(pos);
    });
    form->addRow(QStringLiteral("Contato"), edtContato);
}

void TfrmConv5795Sint::carregaListas()
{
    for (const char *uf : kEstados)
        dblckEstado->addItem(QString::fromLatin1(uf));
    dblckEstado->setCurrentIndex(-1);
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"
                                          " WHERE COD_EMP = ? ORDER BY COD_DIV"),
                           {empresa_});
    while (q.next())
        dblckFilial->addItem(QStringLiteral("%1-%2")
                                 .arg(q.value(0).toInt(), 3, 10, QLatin1Char('0'))
                                 .arg(q.value(1).toString().trimmed()),
                             q.value(0));
    dblckFilial->setCurrentIndex(dblckFilial->findData(1));
    cbbNatOp->setCurrentIndex(2);
    cbbFinArq->setCurrentIndex(0);
    pgcPrincipal->setCurrentIndex(0);
}

QString TfrmConv5795Sint::Caption()
{
    return QStringLiteral(":: Convenio 57/95 - Sintegra ::");
}

ParametrosSintegra TfrmConv5795Sint::parametros() const
{
    ParametrosSintegra p;
    p.empresa = empresa_;
    p.filial = dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
    p.dataIni = dtpDtIni->date();
    p.dataFim = dtpDtFim->date();
    p.natureza = cbbNatOp->currentIndex() + 1;
    p.finalidade = cbbFinArq->currentIndex() + 1;
    p.registro53 = ckbRegistro53->isChecked();
    p.registro70 = ckbRegistro70->isChecked();
    p.registro74 = ckbRegistro74->isChecked();
    p.registro88Ean = ckbRegistro88EAN->isChecked();
    p.somenteSaidasUf = chkSaidasMGSemECF->isChecked();
    p.uf = dblckEstado->currentText();
    // The mask's text without its blanks reads as empty when nothing was typed.
    p.mesInventario = mskedtInv->hasAcceptableInput() ? mskedtInv->text()
                                                      : mskedtInv->text().remove(QLatin1Char(' '));
    if (p.mesInventario == QLatin1String("/"))
        p.mesInventario.clear();
    p.contato = edtContato->text();
    p.arquivo = edtArqSaida->text().trimmed();
    return p;
}

void TfrmConv5795Sint::focaRecusa(const QString &controle)
{
    if (controle == QLatin1String("edtContato"))
        pgcPrincipal->setCurrentIndex(1);
    else if (!controle.isEmpty())
        pgcPrincipal->setCurrentIndex(0);
    if (auto *w = findChild<QWidget *>(controle))
        w->setFocus();
}

void TfrmConv5795Sint::actGerSinExecute()
{
    const ParametrosSintegra p = parametros();
    GeraArquivoNCM(db_, empresa_);
    const RecusaSintegra recusa = ConfereParametrosSintegra(db_, p);
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, QStringLiteral("I"));
        focaRecusa(recusa.controle);
        return;
    }
    GeraSintegra(db_, p, [this](const QString &texto, CorLogSintegra cor) { AdicionaLog(texto, cor); });
}

void TfrmConv5795Sint::AdicionaLog(const QString &texto, CorLogSintegra cor, int tamanho)
{
    QTextCharFormat f;
    f.setForeground(cor == CorLogSintegra::Azul    ? QColor(Qt::blue)
                    : cor == CorLogSintegra::Verde ? QColor(Qt::darkGreen)
                                                   : QColor(Qt::red));
    f.setFontPointSize(tamanho);
    QTextCursor c(retDesc->document());
    c.movePosition(QTextCursor::End);
    if (!retDesc->document()->isEmpty())
        c.insertBlock();
    // The log's lines break at each CR, as the refusal blocks are written.
    QString t = texto;
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    c.insertText(t, f);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmConv5795Sint::actAbrirArqExecute()
{
    QString path = edtArqSaida->text().trimmed();
    if (!QFileInfo::exists(path)) {
        if (!ConfirmacaoSistema(u8("Não foi possível encontrar o arquivo - ") + QChar(u'\n') +
                                path + QStringLiteral("\n\n") + u8("Deseja Localizar o Arquivo?")))
            return;
        path = ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Abrir,
                                   QStringLiteral("Localizando Arquivo..."),
                                   QCoreApplication::applicationDirPath(), QString(), QString()});
        if (path.isEmpty())
            return;
    }
    ui::openExportedFile(path);
}

void TfrmConv5795Sint::actSalvarExecute()
{
    ui::SalvaLogComo(this, retDesc);
}

void TfrmConv5795Sint::actOpenDialogExecute()
{
    const QString path = ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Salvar, QString(),
                                             edtArqSaida->text(),
                                             QStringLiteral("Arquivo Texto (*.txt)"),
                                             QStringLiteral("TXT")});
    if (!path.isEmpty())
        edtArqSaida->setText(path);
}

void TfrmConv5795Sint::bttRegistrosClick()
{
    const QStringList linhas{
        u8("Registros :"),
        u8("10    - Mestre de informações do estabelecimento"),
        u8("11    - Dados complementares do estabelecimento"),
        u8("50    - Registro de Total de Nota Fiscal"),
        u8("53    - Registro de Total de Documento Fiscal quanto a substituição tributária (Opcional)"),
        u8("54    - Registro de Produtos (Classificação Fiscal)"),
        u8("60M   - Identificador do equipamento - ECF"),
        u8("60A   - Identificador de situação tributária diária de cada ECF"),
        u8("60D   - Resumo diário por produto - ECF"),
        u8("60I   - Item do documento fiscal - ECF"),
        u8("61    - Resumo mensal por série - NFC-e"),
        u8("61R   - Resumo mensal por Item - NFC-e"),
        u8("70    - Tomador ou prestador de serviço de transporte (Opcional)"),
        u8("74    - Registro de Inventário (Opcional)"),
        u8("75    - Cadastro de produtos"),
        u8("88EAN - Informação do número do código de barras do produto"),
        u8("90    - Totalizador do arquivo")};
    MensagemSistema(linhas.join(QLatin1Char('\n')), QStringLiteral("I"));
}

void TfrmConv5795Sint::ckbRegistro74Click()
{
    mskedtInv->setVisible(ckbRegistro74->isChecked());
    if (ckbRegistro74->isChecked())
        mskedtInv->setFocus();
}

} // namespace tarvo::taxbooks
