// A clerk's day on the demo company, by the screens alone (clerk_day_fixture.h): the morning's
// order authorised as an NF-e, then its boleto issued and printed, the remittance written and
// its return captured, a correction letter registered, a second invoice settled in cash, a third
// cancelled with its stock back, the second returned by the return wizard, a purchase order
// saved and approved, a purchase suggestion that suggests, an invoice the clerk keys by hand
// and saves with its bills, a supplier's NF-e received into stock, and a bonus keyed as a stock
// movement.

#include "clerk_day_fixture.h"
#include "clerk_day_receipt.h"

#include "collection/retorno_demo_santander.h"
#include "collection/ui/frm_ger_cob_escr.h"
#include "framework/db/new_connection_recorder.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/records/record_reader.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/ui/ry_check_combo.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/nota_digitada_linha.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/ui/frm_devolucao_nf.h"
#include "nfe/ui/frm_consultar_retorno.h"
#include "nfe/ui/frm_enviar_lote.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_impressao_danfe.h"
#include "nfe/ui/frm_cancelamento_nfe.h"
#include "nfe/ui/frm_carta_correcao.h"
#include "nfe/ui/frm_pesq_nf_cc.h"
#include "purchasing/ui/frm_aut_ped_compra.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/sugestao_compras_model.h"
#include "purchasing/ui/tf_compras.h"
#include "purchasing/ui/tf_estoques.h"
#include "receivables/ui/frm_bol_sel_cart.h"
#include "collection/ui/frm_emi_boleto.h"
#include "receivables/ui/frm_tipo_doctos.h"
#include "receivables/ui/tf_bxcrp.h"
#include "receivables/ui/tf_receber.h"
#include "shell/demo_finance_data.h"
#include "shell/demo_purchasing_data.h"
#include "stock/ui/f_movim_est.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace tarvo::shell::testing {
namespace {

class ClerkDayTest : public ClerkDayFixture {
protected:
    // The routine windows closed and the main window the active one again, as after a modal
    // dialog the clerk closed.
    void fechaJanelas()
    {
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // From a clean main area: `chegaAoMenu` opens the module's menu window `Menu`, whose row
    // `rotina` opens `Janela`, which is then held to the clerk's screens as `foto`. Null (with
    // the failure recorded) when either does not open.
    template <class Menu, class Janela>
    Janela *abreRotina(const std::function<void()> &chegaAoMenu, const QString &rotina,
                       const QString &foto)
    {
        fechaJanelas();
        chegaAoMenu();
        auto *menu = aberta<Menu>();
        EXPECT_NE(menu, nullptr) << said().toStdString();
        if (!menu)
            return nullptr;
        linhaModulo(menu->menu(), rotina);
        auto *janela = aberta<Janela>();
        EXPECT_NE(janela, nullptr) << said().toStdString();
        if (janela)
            tarvo::testing::expectFitsClerkScreens(janela, foto);
        return janela;
    }

    // A header of the main tree that opens its area's menu window, clicked.
    void cabecalhoPrincipal(const QString &area)
    {
        QTreeWidget *tree = window->menuTree();
        QTreeWidgetItem *header = linha(tree, area);
        ASSERT_NE(header, nullptr) << area.toStdString();
        clica(tree, header);
    }
    // A field clicked, its text typed over and left with Tab.
    static void digita(QLineEdit *edit, const QString &texto)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), edit) << edit->objectName().toStdString();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // The button of the window's toolbars that carries the action, clicked.
    static void aciona(QWidget *janela, QAction *acao)
    {
        for (QToolBar *barra : janela->findChildren<QToolBar *>())
            if (QWidget *botao = barra->widgetForAction(acao); botao && botao->isVisible()) {
                ASSERT_TRUE(botao->isEnabled()) << acao->objectName().toStdString();
                QTest::mouseClick(botao, Qt::LeftButton);
                return;
            }
        for (QToolButton *botao : janela->findChildren<QToolButton *>())
            if (botao->defaultAction() == acao && botao->isVisible()) {
                QTest::mouseClick(botao, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button for " << acao->objectName().toStdString();
    }

    // "Comercial" → "Vendas" → "Emissão": the invoice's open instalments issued as boletos of the
    // demo portfolio 033/101 and shown; the digitable lines the boletos print.
    void emiteBoletos(int nf, QStringList &linhasDigitaveis)
    {
        auto *emissao = abreRotina<commercial::TF_vendas, receivables::TfrmEmiBoleto>(
            [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); }, u"Emissão"_s, u"emissao_boletos"_s);
        ASSERT_NE(emissao, nullptr);
        QTest::mouseClick(emissao->btnPesquisar, Qt::LeftButton);
        ASSERT_GT(emissao->grdBoletos->rowCount(), 0) << said().toStdString();
        QTest::mouseClick(emissao->chkSelecionarTodos, Qt::LeftButton);
        // The bank and wallet, when the run asks them.
        QStringList perguntas;
        QTimer modais;
        modais.setInterval(50);
        const QString pdf = homePath(u"boletos_nf.pdf"_s);
        QObject::connect(&modais, &QTimer::timeout, [&perguntas, pdf] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // The boletos shown: saved as a PDF from the preview and closed.
            if (auto *previa = qobject_cast<report::ReportPreview *>(modal)) {
                perguntas << previa->windowTitle();
                previa->setSaveFileChooser([pdf] { return pdf; });
                previa->actSalvarPdf->trigger();
                previa->close();
                return;
            }
            auto *dialogo = qobject_cast<receivables::TfrmBolSelCart *>(modal);
            if (!dialogo || perguntas.contains(dialogo->windowTitle())) {
                perguntas << u"?"_s + QString::fromLatin1(modal->metaObject()->className()) +
                                 u" "_s + modal->windowTitle();
                modal->close();
                return;
            }
            perguntas << dialogo->windowTitle();
            tarvo::testing::expectFitsClerkScreens(dialogo, u"emissao_boleto_banco"_s);
            QTest::mouseClick(dialogo->edtBanco, Qt::LeftButton);
            QTest::keyClicks(dialogo->edtBanco, QString::fromUtf16(DemoBoletoBank));
            QTest::keyClick(dialogo->edtBanco, Qt::Key_Tab);
            dialogo->cbbCmpCarteira->setCurrentIndex(dialogo->cbbCmpCarteira->findText(
                QString::fromUtf16(DemoBoletoWallet), Qt::MatchStartsWith));
            QTest::mouseClick(dialogo->btnGerar, Qt::LeftButton);
        });
        modais.start();
        QTest::mouseClick(emissao->btnImprimir, Qt::LeftButton);
        modais.stop();
        EXPECT_EQ(perguntas.filter(u"?"_s).size(), 0) << perguntas.join(u" | "_s).toStdString();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_TRUE(QFile::exists(pdf)) << perguntas.join(u" | "_s).toStdString();
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
        const QRegularExpression linha(
            u"\\d{5}\\.\\d{5} \\d{5}\\.\\d{6} \\d{5}\\.\\d{6} \\d \\d{14}"_s);
        for (auto it = linha.globalMatch(texto); it.hasNext();)
            linhasDigitaveis << it.next().captured(0);
        linhasDigitaveis.removeDuplicates();
        const int parcelas =
            db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                        " AND TITULO = ?"_s,
                        {nf})
                .toInt();
        EXPECT_EQ(linhasDigitaveis.size(), parcelas) << texto.toStdString();
        // Each instalment names its boleto, on the demo portfolio.
        QSqlQuery boletos = db().exec(
            u"SELECT P.BOLID, B.COD_BAN, B.COD_CAR FROM CR_PARCELAS P LEFT JOIN CB_BOLETOCOBRANCA B"
            " ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID WHERE P.COD_EMP = 1"
            " AND P.TIPO = 'NF' AND P.TITULO = ?"_s,
            {nf});
        while (boletos.next()) {
            EXPECT_GT(boletos.value(0).toInt(), 0);
            EXPECT_EQ(boletos.value(1).toString().trimmed(), QString::fromUtf16(DemoBoletoBank));
            EXPECT_EQ(boletos.value(2).toString().trimmed(), QString::fromUtf16(DemoBoletoWallet));
        }
    }

    // A choice of a combo by the start of its text, as the clerk picks it from the list.
    static void escolhe(QComboBox *combo, const QString &inicio)
    {
        const int i = combo->findText(inicio, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << combo->objectName().toStdString() << ": " << inicio.toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
    static QString golden(const QString &nome)
    {
        QFile f(QStringLiteral(TARVO_TEST_DATA "/") + nome);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return QString::fromLatin1(f.readAll());
    }
    // The dates a bank file carries (the day's and the due dates, DDMMAA), as "DDMMAA".
    static QByteArray semDatas(QByteArray texto, const QList<QDate> &datas)
    {
        for (const QDate &d : datas)
            texto.replace(d.toString(u"ddMMyy"_s).toLatin1(), "DDMMAA");
        return texto;
    }
    QList<QDate> datasDoDia(int nf)
    {
        QList<QDate> datas{QDate::currentDate()};
        QSqlQuery q =
            db().exec(u"SELECT DT_VECTO FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                      " AND TITULO = ?"_s,
                      {nf});
        while (q.next())
            datas << q.value(0).toDate();
        return datas;
    }

    // The boleto's digitable line against its golden one: the due factor is the instalment's
    // (days since 22/02/2025 plus 1000), the general check digit left out.
    void confereLinhaDigitavel(int nf, const QString &linha)
    {
        const QDate vencimento =
            db().scalar(u"SELECT DT_VECTO FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                        " AND TITULO = ?"_s,
                        {nf})
                .toDate();
        const QString fator = QString::number(1000 + QDate(2025, 2, 22).daysTo(vencimento));
        QString esperada = golden(u"dia_boleto_linha_digitavel.txt"_s).trimmed();
        esperada.replace(u"FFFF"_s, fator);
        ASSERT_EQ(linha.size(), 54);
        EXPECT_EQ(linha.left(38) + u"x"_s + linha.mid(39), esperada);
    }

    // "Clientes e Cobrança" → "Contas a Receber" → "Central de Cobrança Escritural": the
    // boletos of the demo portfolio written to the remittance file; its path.
    void geraRemessa(int nf, QString &arquivo)
    {
        auto *central = abreRotina<receivables::TF_receber, collection::TfrmGerCobEscr>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s); }, u"Central de Cobrança Escritural"_s, u"central_cobranca_escritural"_s);
        ASSERT_NE(central, nullptr);
        for (int i = 0; i < central->cckFilialRemessa->itemCount(); ++i)
            central->cckFilialRemessa->setChecked(i, i == 0);
        escolhe(central->cbbBanco, QString::fromUtf16(DemoBoletoBank));
        escolhe(central->cbbCarCob, QString::fromUtf16(DemoBoletoWallet));
        const QString pasta = homePath(u"Cobranca/Remessa"_s);
        central->edtPathArqInt->setText(pasta + u"/REMESSA.TXT"_s);
        // The boletos issued today by the internal issue, all moved to the generation list.
        central->wwdbdtDataIni->setDate(QDate::currentDate());
        central->wwdbdtDataFim->setDate(QDate::currentDate());
        if (!central->chbBoletoEmitido->isChecked())
            QTest::mouseClick(central->chbBoletoEmitido, Qt::LeftButton);
        QTest::mouseClick(central->cxPesq, Qt::LeftButton);
        QTest::mouseClick(central->cxTdsBaixo, Qt::LeftButton);
        ASSERT_EQ(central->edtQtdTitulos->text(), u"1"_s) << said().toStdString();
        boxes.clear();
        aciona(central, central->actGerar);
        EXPECT_EQ(boxes.texts(), QStringList{u"Arquivo de remessa gerado com sucesso!"_s});
        arquivo = central->edtPathArqInt->text();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QByteArray remessa = f.readAll();
        EXPECT_EQ(QString::fromLatin1(semDatas(remessa, datasDoDia(nf))),
                  golden(u"dia_remessa_santander400.txt"_s));
    }

    // The demo bank's return of that remittance, every title settled, captured from the same
    // window's return page: exactly its titles are paid.
    void capturaRetorno(int nf, const QString &remessa)
    {
        QFile f(remessa);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> retorno = collection::RetornoDemoSantander400(
            records::splitRecordLines(f.readAll()), {u"1234"_s, u"130012345"_s},
            QDate::currentDate(), [](int) { return collection::RespostaBancoDemo::Liquidado; });
        const QString arquivo = homePath(u"Cobranca/Retorno/RETORNO.RET"_s);
        QFile saida(arquivo);
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray &l : retorno)
            saida.write(l + "\r\n");
        saida.close();
        auto *central = aberta<collection::TfrmGerCobEscr>();
        ASSERT_NE(central, nullptr) << said().toStdString();
        boxes.clear();
        QTabBar *paginas = central->pgcPrincipal->tabBar();
        QTest::mouseClick(
            paginas, Qt::LeftButton, {},
            paginas->tabRect(central->pgcPrincipal->indexOf(central->tbsRetorno)).center());
        ASSERT_EQ(central->pgcPrincipal->currentWidget(), central->tbsRetorno);
        tarvo::testing::expectFitsClerkScreens(central, u"central_cobranca_retorno"_s);
        escolhe(central->cbbBancoRet, QString::fromUtf16(DemoBoletoBank));
        escolhe(central->cbbCarCobRet, QString::fromUtf16(DemoBoletoWallet));
        {
            const int filial = central->dblckFilialRetorno->findData(1);
            ASSERT_GE(filial, 0);
            central->dblckFilialRetorno->setCurrentIndex(filial);
            Q_EMIT central->dblckFilialRetorno->activated(filial);
        }
        central->edtPathArqIntRet->setText(arquivo);
        aciona(central, central->actGerar);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        const QString resultado = central->mmResultado->toPlainText();
        EXPECT_TRUE(resultado.contains(u"Quantidade de Boletos Liquidados...........: 1"_s))
            << resultado.toStdString();
        EXPECT_TRUE(resultado.contains(u"Quantidade de Erros na Liquidação..........: 0"_s))
            << resultado.toStdString();
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND"
                              " DT_PAGTO IS NOT NULL"_s)
                      .toInt(),
                  db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                              " AND TITULO = ? AND DT_PAGTO IS NOT NULL AND VR_PAGO = VR_PAR"_s,
                              {nf})
                      .toInt());
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                              " AND TITULO = ? AND DT_PAGTO IS NULL"_s,
                              {nf})
                      .toInt(),
                  0);
    }

    // "NF-e" → "Carta de Correção": a letter for the authorised NF-e, sent to the loopback
    // authority and registered with its protocol.
    void cartaCorrecao(int lanc, int nf)
    {
        fechaJanelas();
        nfe::testing::FakeAuthority autoridade;
        ApontaAutoridadeDemonstracao(
            autoridade.caPem(), autoridade.certificadoCliente(),
            [&autoridade](const QString &autorizador, const QString &servico) {
                return autoridade.url(autorizador, servico);
            });
        // The NF-e panel opens the window modally: the clerk's steps run in its loop. "Novo",
        // the invoice's search (its number and series, then "Pesquisar"), the correction
        // typed, "Salvar", and the window closed.
        QStringList passos;
        QString numeroNaJanela;
        // A timer is not run again inside its own handler: the search, opened from the
        // window's handler, has a timer of its own.
        QTimer dialogos;
        dialogos.setInterval(50);
        QObject::connect(&dialogos, &QTimer::timeout, [&passos, nf] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *pesquisa = qobject_cast<nfe::TfrmPesqNf_CC *>(w);
                if (!pesquisa || !pesquisa->isVisible() || passos.contains(u"pesquisa"_s))
                    continue;
                passos << u"pesquisa"_s;
                tarvo::testing::expectFitsClerkScreens(pesquisa, u"pesquisa_nf_cce"_s);
                pesquisa->edtNF->setText(QString::number(nf));
                pesquisa->edtSerie->setText(u"1"_s);
                auto *pesquisar = pesquisa->findChild<QPushButton *>(u"btnLocalizar"_s);
                ASSERT_NE(pesquisar, nullptr);
                QTest::mouseClick(pesquisar, Qt::LeftButton);
            }
        });
        dialogos.start();
        QTimer modais;
        modais.setInterval(50);
        QObject::connect(&modais, &QTimer::timeout, [&passos, &numeroNaJanela] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || qobject_cast<nfe::TfrmPesqNf_CC *>(modal))
                return;
            auto *carta = modal->findChild<nfe::TfrmCartaCorrecao *>();
            if (!carta) {
                passos << u"?"_s + QString::fromLatin1(modal->metaObject()->className());
                modal->close();
                return;
            }
            if (passos.contains(u"carta"_s))
                return;
            passos << u"carta"_s;
            tarvo::testing::expectFitsClerkScreens(modal, u"carta_correcao"_s);
            aciona(carta, carta->actNovo);
            QTest::mouseClick(carta->btnPesqNFe, Qt::LeftButton);
            numeroNaJanela = carta->dbeNF->text();
            QTest::mouseClick(carta->dbeCCeTextoCorrecao->viewport(), Qt::LeftButton);
            QTest::keyClicks(carta->dbeCCeTextoCorrecao,
                             u"O PESO BRUTO CORRETO DOS VOLUMES E DE 45,500 KG"_s);
            aciona(carta, carta->actSalvar);
            passos << u"salva"_s;
            modal->close();
        });
        modais.start();
        linhaPrincipal(u"NF-e"_s, u"Carta de Correção"_s);
        modais.stop();
        dialogos.stop();
        EXPECT_EQ(passos, (QStringList{u"carta"_s, u"pesquisa"_s, u"salva"_s}));
        EXPECT_EQ(numeroNaJanela, QString::number(nf)) << said().toStdString();
        EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1),
                  u"Carta de Correção eletrônica, referente a NF-e %1 registrada.\r\rEvento "
                  "registrado e vinculado a NF-e"_s.arg(nf))
            << said().toStdString();
        QSqlQuery q = db().exec(u"SELECT CCE_CSTAT, CCE_NRO_PROTOCOLO FROM NFE_CARTA_CORRECAO"
                                " WHERE COD_EMP = 1 AND COD_LANC = ?"_s,
                                {lanc});
        ASSERT_TRUE(q.next()) << said().toStdString();
        EXPECT_EQ(q.value(0).toInt(), 135);
        EXPECT_FALSE(q.value(1).toString().trimmed().isEmpty());
        bool evento = false;
        for (const nfe::testing::RequisicaoAutoridade &r : autoridade.requisicoes())
            evento = evento || (r.servico == QLatin1String(nfe::testing::kRecepcaoEvento) &&
                                r.assinaturaValida);
        EXPECT_TRUE(evento);
    }

    // Another order of the day (the `ordem`-th) invoiced the same way; its invoice's number.
    void outraNota(int ordem, int &nf)
    {
        fechaJanelas();
        int numero = 0;
        digitaESalvaPedido(numero, ordem);
        if (HasFatalFailure())
            return;
        finalizaPedido(numero);
        if (HasFatalFailure())
            return;
        int lanc = 0;
        geraNota(numero, lanc);
        if (HasFatalFailure())
            return;
        liberaNota(lanc, nf, ordem);
    }

    // A clerk's invoice keyed by the window's rules on the morning invoice's operation and
    // customer: two boxes of product 1 with insurance over the lines, saved whole with bills.
    void digitaNotaManual(int lancManha)
    {
        using namespace invoicing;
        NotaDigitada n = NovaNotaDigitada(programa(), DemoCompany, nota(lancManha, "COD_DIV").toInt(),
                                          db().serverDateTime().date());
        for (const char *coluna :
             {"COD_TRAT_FISC", "CFOP", "COD_CLI", "CPG", "SERIE", "FRETE_CONTA", "COD_TRANSP"})
            n.cabecalho.set(QLatin1String(coluna), nota(lancManha, coluna));
        n.cabecalho.set(u"RECEBER"_s, u"S"_s).set(u"VR_SEGURO"_s, 1.00);
        n.TipoParticipante = u"C"_s;
        for (const auto &[produto, qtd] : {std::pair{u"1"_s, 2.0}, {u"2"_s, 1.0}}) {
            ASSERT_FALSE(AbreLinhaNota(n).has_value());
            ItemRascunhoNf &linha = n.itens.back();
            linha.campos.set(u"PRODUTO"_s, produto);
            ProdutoLinhaNota lido;
            const std::optional<RecusaNf> recusa = PreencheLinhaNota(programa(), n, linha.item, lido);
            ASSERT_FALSE(recusa.has_value()) << recusa->mensagem.toStdString();
            linha.campos.set(u"QTD"_s, qtd).set(u"VR_UNIT"_s, 10.00);
            const std::optional<RecusaNf> conferida = ConfirmaLinhaNota(n, linha.item, {});
            ASSERT_FALSE(conferida.has_value()) << conferida->mensagem.toStdString();
        }
        ASSERT_TRUE(TotaisNotaDigitada(programa(), n));
        int codLanc = 0;
        try {
            codLanc = GravaNotaDigitada(programa(), n, DemoAdministrator);
        } catch (const Error &e) {
            FAIL() << e.message().toStdString();
        }
        ASSERT_GT(codLanc, 0);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {codLanc})
                      .toInt(),
                  2);
        EXPECT_DOUBLE_EQ(nota(codLanc, "VR_SEGURO").toDouble(), 1.00);
        EXPECT_DOUBLE_EQ(
            db().scalar(u"SELECT SUM(VR_SEGURO) FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {codLanc})
                .toDouble(),
            1.00);
        EXPECT_DOUBLE_EQ(
            db().scalar(u"SELECT SUM(VALOR) FROM NF_FATURA WHERE COD_LANC = ?"_s, {codLanc})
                .toDouble(),
            nota(codLanc, "VR_NF").toDouble());
        EXPECT_EQ(nota(codLanc, "NF").toInt(), 0);
    }

    // "Clientes e Cobrança" → "Contas a Receber" → "Baixa - C.R": the second invoice's
    // instalment paid in cash at the counter.
    void baixaEmDinheiro(int nf)
    {
        auto *baixa = abreRotina<receivables::TF_receber, receivables::TF_bxcrp>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s); }, u"Baixa - C.R"_s, u"baixa_cr"_s);
        ASSERT_NE(baixa, nullptr);
        const double valor =
            db().scalar(u"SELECT VR_PAR FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                        " AND TITULO = ? AND PARCELA = 1"_s,
                        {nf})
                .toDouble();
        ASSERT_GT(valor, 0);
        digita(baixa->Etitulo, QString::number(nf));
        escolhe(baixa->Etipo, u"NF"_s);
        digita(baixa->edtSerie, u"1"_s);
        digita(baixa->edtParcela, u"1"_s);
        QTest::mouseClick(baixa->btnAdi_Titulo, Qt::LeftButton);
        ASSERT_EQ(baixa->DBGrid1->rowCount(), 1) << said().toStdString();
        digita(baixa->dbeValorRec,
               QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2));
        escolhe(baixa->dblcboxFormaPagto, u"DINHEIRO"_s);
        digita(baixa->dbeDataPagto, QDate::currentDate().toString(u"ddMMyyyy"_s));
        QTest::mouseClick(baixa->btnAdicionar, Qt::LeftButton);
        QTest::mouseClick(baixa->btnSalvar, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                              " AND TITULO = ? AND DT_PAGTO IS NOT NULL AND VR_PAGO = VR_PAR"_s,
                              {nf})
                      .toInt(),
                  1);
    }

    // "Fiscal" → "Notas Fiscais" → "Devolução": the second invoice returned whole by the return
    // wizard, its goods back in stock and a return invoice referring to it; its NF-e generated,
    // sent to and authorised by the loopback authority in the steps the wizard docks, and its
    // DANFE listed.
    void devolveNota(int nf)
    {
        nfe::testing::FakeAuthority autoridade;
        ApontaAutoridadeDemonstracao(
            autoridade.caPem(), autoridade.certificadoCliente(),
            [&autoridade](const QString &autorizador, const QString &servico) {
                return autoridade.url(autorizador, servico);
            });
        auto *w = abreRotina<TF_nf, invoicing::TfrmDevolucaoNF>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s); }, u"Devolução"_s,
            u"devolucao_nf"_s);
        ASSERT_NE(w, nullptr);
        w->tipoNota->button(0)->click();
        w->tipoDevolucao->button(0)->click();
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        digita(w->edtNumNota, QString::number(nf));
        const QDate hoje = db().serverDateTime().date();
        w->wwdtpDataEmissaoIni->setDate(hoje);
        w->wwdtpDataEmissaoFim->setDate(hoje);
        QTest::mouseClick(w->btnBuscar, Qt::LeftButton);
        auto *achadas = qobject_cast<QStandardItemModel *>(w->gradeResultado()->model());
        ASSERT_EQ(achadas->rowCount(), 1) << said().toStdString();
        achadas->item(0, 1)->setCheckState(Qt::Checked);
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_nf_itens"_s);
        w->wwDBLookupTRAT_FISC->setCurrentText(u"DEVOLUÇÃO DE VENDA"_s);
        EXPECT_EQ(w->edtCFO->text(), u"1202"_s);
        w->chkSemFrete->click();
        const double antes = estoque(1, true);
        const double vendido =
            db().scalar(u"SELECT SUM(I.QTD) FROM NF_LANC_ITEM I INNER JOIN NF_LANC L"
                        " ON L.COD_EMP = I.COD_EMP AND L.COD_DIV = I.COD_DIV"
                        " AND L.COD_LANC = I.COD_LANC WHERE L.COD_EMP = 1 AND L.NF = ?"
                        " AND TRIM(I.PRODUTO) = '1'"_s,
                        {nf})
                .toDouble();
        boxes.clear();
        boxes.answerYes();
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confirma os dados da Devolução?"_s});
        const int codLanc = w->efetivada().codLanc;
        ASSERT_GT(codLanc, 0);
        EXPECT_EQ(nota(codLanc, "CFOP").toString().trimmed(), u"1202"_s);
        EXPECT_EQ(nota(codLanc, "FRETE_CONTA").toString(), u"9"_s);
        EXPECT_EQ(db().scalar(u"SELECT NF_REF FROM NF_LANC_DEVOL_REF WHERE COD_LANC = ?"
                              " AND GER_ASS_DEV = 'S'"_s,
                              {codLanc})
                      .toInt(),
                  nf);
        EXPECT_DOUBLE_EQ(estoque(1, true), antes + vendido);
        boxes.clear();
        enviaNFeDevolucao(w, codLanc);
    }

    // The return wizard's docked NF-e steps, worked through as the clerk does.
    void enviaNFeDevolucao(invoicing::TfrmDevolucaoNF *w, int codLanc)
    {
        using invoicing::PassoNFeDevolucao;
        const auto etapa = [](PassoNFeDevolucao passo) {
            QCoreApplication::processEvents();
            return invoicing::passosNFeDevolucao()->Janela(passo);
        };
        auto *gerar = qobject_cast<nfe::TfrmGerarNFe *>(etapa(PassoNFeDevolucao::Gerar));
        ASSERT_NE(gerar, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_nf_gerar_nfe"_s);
        QTest::mouseClick(gerar->btnGerar, Qt::LeftButton);
        QTest::mouseClick(gerar->btnAvancar, Qt::LeftButton);
        auto *enviar = qobject_cast<nfe::TfrmEnviarLote *>(etapa(PassoNFeDevolucao::EnviarLote));
        ASSERT_NE(enviar, nullptr) << said().toStdString();
        QTest::mouseClick(enviar->btnEnviar, Qt::LeftButton);
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_nf_envio_lote"_s);
        QTest::mouseClick(enviar->btnAvancar, Qt::LeftButton);
        auto *retorno =
            qobject_cast<nfe::TfrmConsultarRetorno *>(etapa(PassoNFeDevolucao::ConsultarRetorno));
        ASSERT_NE(retorno, nullptr) << said().toStdString();
        QTest::mouseClick(retorno->btnConsultar, Qt::LeftButton);
        EXPECT_EQ(nota(codLanc, "NFE_STATUS_RET").toString().trimmed(), u"100"_s)
            << said().toStdString();
        QTest::mouseClick(retorno->btnAvancar, Qt::LeftButton);
        auto *danfe =
            qobject_cast<nfe::TfrmImpressaoDANFE *>(etapa(PassoNFeDevolucao::ImprimirDANFE));
        ASSERT_NE(danfe, nullptr) << said().toStdString();
        EXPECT_EQ(danfe->edtTotalNotas->text(), u"1"_s) << "the return, authorised today";
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_nf_danfe"_s);
        ASSERT_TRUE(w->goNext());
        EXPECT_EQ(w->currentId(), w->jvWizFim);
        boxes.clear();
    }

    // "Estoques" → "Movimentação Estoque": ten bags of sugar the first supplier sends as a
    // bonus, keyed as an internal movement of the head office and saved with "Salvar"; the
    // branch's physical stock takes them in.
    void digitaMovimentoEstoque()
    {
        auto *w = abreRotina<purchasing::TF_estoques, stock::TF_movim_est>(
            [&] { cabecalhoPrincipal(u"Estoques"_s); }, u"Movimentação Estoque"_s,
            u"movimentacao_estoque"_s);
        ASSERT_NE(w, nullptr);
        const double antes = estoque(3);
        const int proximo =
            db().scalar(u"SELECT COALESCE(MAX(LANC), 0) + 1 FROM CE_MOVIM WHERE COD_EMP = 1"_s)
                .toInt();
        aciona(w, w->actNovo);
        ASSERT_EQ(w->modo(), stock::TF_movim_est::Modo::Novo) << said().toStdString();
        escolhe(w->dblckFilial, u"001"_s);
        QTest::mouseClick(w->rdbMovInterno, Qt::LeftButton);
        escolhe(w->dblckCFOCodFiscal, QString::fromUtf16(DemoBonusCfop));
        digita(w->dbeCodForn, QString::number(DemoReceiptSupplier));
        digita(w->dbeDoc, u"4711"_s);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        digita(w->dbeProduto, u"3"_s);
        digita(w->dbeQtd, u"10"_s);
        digita(w->dbeVrUnit, u"7,10"_s);
        // "OK" keeps the item, and the product field starts the next one, which "Salvar" drops.
        QTest::mouseClick(w->btnSalvarItem, Qt::LeftButton);
        ASSERT_TRUE(boxes.empty()) << said().toStdString();
        aciona(w, w->actSalvar);
        EXPECT_EQ(boxes.texts(), QStringList{u"Gerado o lançamento número: %1"_s.arg(proximo)});
        EXPECT_EQ(w->modo(), stock::TF_movim_est::Modo::Navegando);
        EXPECT_DOUBLE_EQ(estoque(3), antes + 10);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = ?"
                              " AND PRODUTO = '3' AND QTD = 10"_s,
                              {proximo})
                      .toInt(),
                  1);
        boxes.clear();
    }

    // The branch's physical (ESTOQUE) or fiscal (EST_FISCAL) balance of the product.
    double estoque(int produto, bool fiscal = false)
    {
        return db()
            .scalar((fiscal ? u"SELECT EST_FISCAL"_s : u"SELECT ESTOQUE"_s) +
                        u" FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                        " AND COD_PROD = ?"_s,
                    {produto})
            .toDouble();
    }

    // "Fiscal" → "Notas Fiscais" → "Cancela NF": an authorised NF-e found by its number,
    // cancelled at the loopback authority with the clerk's reason; its products' fiscal stock
    // comes back to what it was before the invoice. The physical stock stays with the order,
    // which the cancellation leaves billed.
    void cancelaNota(int nf, const QList<std::pair<int, double>> &fiscalAntes)
    {
        fechaJanelas();
        nfe::testing::FakeAuthority autoridade;
        ApontaAutoridadeDemonstracao(
            autoridade.caPem(), autoridade.certificadoCliente(),
            [&autoridade](const QString &autorizador, const QString &servico) {
                return autoridade.url(autorizador, servico);
            });
        QStringList passos;
        QTimer janelas;
        janelas.setInterval(50);
        QObject::connect(&janelas, &QTimer::timeout, [this, &passos, nf] {
            nfe::TfrmCancelamentoNFe *cancela = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!cancela && w->isVisible())
                    cancela = qobject_cast<nfe::TfrmCancelamentoNFe *>(w)
                                  ? qobject_cast<nfe::TfrmCancelamentoNFe *>(w)
                                  : w->findChild<nfe::TfrmCancelamentoNFe *>();
            if (!cancela || !cancela->isVisible() || !passos.isEmpty())
                return;
            passos << cancela->windowTitle();
            tarvo::testing::expectFitsClerkScreens(cancela, u"cancelamento_nfe"_s);
            digita(cancela->edtPesquisa, QString::number(nf));
            digita(cancela->edtSerie, u"1"_s);
            QTest::mouseClick(cancela->btnPesquisar, Qt::LeftButton);
            passos << QString::number(cancela->grdNotas->rowCount());
            digita(cancela->edtJustific, u"PEDIDO EMITIDO EM DUPLICIDADE PELO BALCAO"_s);
            boxes.answerYes();
            QTest::mouseClick(cancela->findChild<QPushButton *>(u"btnCancelar"_s), Qt::LeftButton);
            passos << u"cancelada"_s;
            cancela->window()->close();
        });
        janelas.start();
        linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s);
        auto *menuNf = aberta<TF_nf>();
        ASSERT_NE(menuNf, nullptr) << said().toStdString();
        linhaModulo(menuNf->menu(), u"Cancela NF"_s);
        for (int i = 0; i < 40 && !passos.contains(u"cancelada"_s); ++i)
            QTest::qWait(50);
        janelas.stop();
        EXPECT_EQ(passos, (QStringList{u":: Cancelamento NFe ::"_s, u"1"_s, u"cancelada"_s}))
            << said().toStdString();
        EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1),
                  u"NF %1 cancelada com sucesso!"_s.arg(nf))
            << said().toStdString();
        for (const auto &[produto, antes] : fiscalAntes)
            EXPECT_DOUBLE_EQ(estoque(produto, true), antes) << "product " << produto;
    }

    // The receivables menu's rows reported to open nothing: each opens its window or the
    // placeholder, clicked as the clerk does.
    void linhasDoReceber()
    {
        fechaJanelas();
        linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s);
        auto *menu = aberta<receivables::TF_receber>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        for (const QString &rotina : {u"Titulos a Receber"_s, u"Tipos de Doctos"_s}) {
            const int antes = int(window->mdiArea()->subWindowList().size());
            linhaModulo(menu->menu(), rotina);
            QCoreApplication::processEvents();
            QWidget *aberta = window->mdiArea()->subWindowList().size() > antes
                                  ? window->mdiArea()->subWindowList().last()->widget()
                                  : nullptr;
            ASSERT_NE(aberta, nullptr) << rotina.toStdString() << ": " << said().toStdString();
            EXPECT_TRUE(aberta->isVisible()) << rotina.toStdString();
            EXPECT_FALSE(aberta->windowTitle().trimmed().isEmpty()) << rotina.toStdString();
            tarvo::testing::expectFitsClerkScreens(aberta, rotina);
        }
        EXPECT_NE(aberta<receivables::TfrmTipoDoctos>(), nullptr);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
    }

    // "Compras" → "Emissão do Pedido": a purchase order of one product from the first supplier,
    // by the buyer the demo made of the administrator; its number.
    void emitePedidoCompra(int &pedido)
    {
        auto *form = abreRotina<purchasing::Tf_compras, purchasing::TfrmPed_Compra>(
            [&] { cabecalhoPrincipal(u"Compras"_s); }, u"Emissão do Pedido"_s, u"pedido_compra"_s);
        ASSERT_NE(form, nullptr);
        aciona(form, form->actNovo);
        db::Dataset &h = form->modulo().adodtsPed_Compra;
        ASSERT_EQ(h.State(), db::DatasetState::Insert) << said().toStdString();
        EXPECT_EQ(h.FieldByName(u"COD_COMPRADOR"_s).AsInteger(), 1);
        digita(form->dbeCodForn, u"1"_s);
        EXPECT_EQ(form->edtFantasia->text(), u"ALIMENTOS HORIZONTE"_s) << said().toStdString();
        QTest::mouseClick(form->dbePrevEntrega, Qt::LeftButton);
        QTest::keyClick(form->dbePrevEntrega, Qt::Key_Home);
        QTest::keyClicks(form->dbePrevEntrega, u"05012027"_s);
        EXPECT_EQ(form->dbePrevEntrega->text(), u"05/01/2027"_s);
        // Twenty bags of sugar at the product's purchase price.
        QTest::mouseClick(form->btnNovo_Item, Qt::LeftButton);
        digita(form->edtCodProd, u"3"_s);
        digita(form->dbeQtd, u"20"_s);
        EXPECT_EQ(form->dbeVlr_Unit->text(), u"7,1000"_s) << said().toStdString();
        QTest::mouseClick(form->btnSalvar_Item, Qt::LeftButton);
        ASSERT_EQ(form->modulo().adodtsPed_Compra_Item.RecordCount(), 1) << said().toStdString();
        aciona(form, form->actSalvar);
        pedido = db().scalar(u"SELECT MAX(COD_PED) FROM CC_PEDIDO WHERE COD_EMP = 1"_s).toInt();
        EXPECT_EQ(boxes.texts(), QStringList{u"Pedido %1 gerado com sucesso!"_s.arg(pedido)});
        EXPECT_EQ(db().scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {pedido})
                      .toString()
                      .trimmed(),
                  u"A"_s);
        EXPECT_DOUBLE_EQ(
            db().scalar(u"SELECT VALOR FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                        {pedido})
                .toDouble(),
            142.0);
    }

    // "Compras" → "Autorização": the buyer's open order moved to the approval list and approved
    // with the authoriser's password, the administrator's own.
    void autorizaPedidoCompra(int pedido)
    {
        auto *form = abreRotina<purchasing::Tf_compras, purchasing::TfrmAutPed_Compra>(
            [&] { cabecalhoPrincipal(u"Compras"_s); }, u"Autorização"_s, u"autorizacao_pedido_compra"_s);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->lblAutorizador->text(), u"ADMINISTRADOR"_s);
        form->cbbComprador->setCurrentIndex(form->cbbComprador->findText(u"1-ADMINISTRADOR"_s));
        ASSERT_GE(form->cbbComprador->currentIndex(), 0);
        QTest::mouseClick(form->spbPesquisar, Qt::LeftButton);
        ASSERT_EQ(form->disponiveis().RecordCount(), 1) << said().toStdString();
        QTest::mouseClick(form->spbBaixo, Qt::LeftButton);
        ASSERT_EQ(form->paraAprovacao().RecordCount(), 1) << said().toStdString();
        QTest::mouseClick(form->edtSenha, Qt::LeftButton);
        QTest::keyClicks(form->edtSenha, password());
        aciona(form, form->actAprovar);
        EXPECT_EQ(boxes.texts(), QStringList{u"Pedido(s) de compras autorizado com sucesso!"_s});
        EXPECT_EQ(db().scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {pedido})
                      .toString()
                      .trimmed(),
                  u"P"_s);
    }

    // "Compras" → "Sugestão/Nec. de Compras": the products below their minimum are suggested.
    void sugereCompras()
    {
        auto *form = abreRotina<purchasing::Tf_compras, purchasing::TfrmSugNecCompra>(
            [&] { cabecalhoPrincipal(u"Compras"_s); }, u"Sugestão/Nec. de Compras"_s, u"sugestao_compras"_s);
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->btnPesquisar, Qt::LeftButton);
        ASSERT_GT(form->model().rowCount(), 0) << said().toStdString();
        // "Sugestão", "Estoque Mínimo - Real": what each product lacks to its minimum.
        QTabBar *abas = form->paineis->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        ASSERT_EQ(form->paineis->currentIndex(), 1);
        form->cbbSugQtd->setCurrentIndex(4);
        QTest::mouseClick(form->btnAplicarSugestoes, Qt::LeftButton);
        QList<int> sugeridos;
        for (int i = 0; i < form->model().rowCount(); ++i)
            if (form->model().linha(i).qtdCompra > 0)
                sugeridos << form->model().linha(i).codProd;
        std::sort(sugeridos.begin(), sugeridos.end());
        QList<int> abaixo;
        QSqlQuery q = db().exec(u"SELECT P.COD_PROD FROM CE_PRODUTOS P JOIN CE_ESTOQUEFILIAL E"
                                " ON E.COD_EMP = P.COD_EMP AND E.COD_PROD = P.COD_PROD"
                                " WHERE P.COD_EMP = 1 AND E.COD_FIL = 1 AND E.ESTOQUE < P.EST_MIN"
                                " ORDER BY P.COD_PROD"_s);
        while (q.next())
            abaixo << q.value(0).toInt();
        EXPECT_GE(abaixo.size(), 2);
        EXPECT_EQ(sugeridos, abaixo) << said().toStdString();
    }

    // The whole day, step by step; each step stops it when it fails.
    void trabalhaODia()
    {
        ASSERT_TRUE(window->FormShow()) << said().toStdString();
        ASSERT_EQ(db().engine(), tarvo::testing::TestDatabase::engine());
        window->resize(1366, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        int numero = 0;
        digitaESalvaPedido(numero);
        if (HasFatalFailure())
            return;
        finalizaPedido(numero);
        if (HasFatalFailure())
            return;
        int lanc = 0;
        geraNota(numero, lanc);
        if (HasFatalFailure())
            return;
        int nf = 0;
        liberaNota(lanc, nf);
        if (HasFatalFailure())
            return;
        imprimePedido(numero);
        if (HasFatalFailure())
            return;
        confereEstoqueEReceber(lanc, nf);
        if (HasFatalFailure())
            return;
        QStringList linhasDigitaveis;
        emiteBoletos(nf, linhasDigitaveis);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(linhasDigitaveis.size(), 1);
        confereLinhaDigitavel(nf, linhasDigitaveis.first());
        QString remessa;
        geraRemessa(nf, remessa);
        if (HasFatalFailure())
            return;
        capturaRetorno(nf, remessa);
        if (HasFatalFailure())
            return;
        linhasDoReceber();
        if (HasFatalFailure())
            return;
        int nf2 = 0;
        outraNota(2, nf2);
        if (HasFatalFailure())
            return;
        baixaEmDinheiro(nf2);
        if (HasFatalFailure())
            return;
        // A third order, invoiced and then cancelled: its fiscal stock comes back.
        QList<std::pair<int, double>> fiscalAntes;
        for (int produto : {1, 2, 13})
            fiscalAntes.append({produto, estoque(produto, true)});
        int nf3 = 0;
        outraNota(3, nf3);
        if (HasFatalFailure())
            return;
        EXPECT_DOUBLE_EQ(estoque(1, true), fiscalAntes.first().second - 2);
        const double fisicoVendido = estoque(1);
        cancelaNota(nf3, fiscalAntes);
        if (HasFatalFailure())
            return;
        EXPECT_DOUBLE_EQ(estoque(1), fisicoVendido);
        cartaCorrecao(lanc, nf);
        if (HasFatalFailure())
            return;
        int pedidoCompra = 0;
        emitePedidoCompra(pedidoCompra);
        if (HasFatalFailure())
            return;
        autorizaPedidoCompra(pedidoCompra);
        if (HasFatalFailure())
            return;
        sugereCompras();
        if (HasFatalFailure())
            return;
        digitaNotaManual(lanc);
        if (HasFatalFailure())
            return;
        recebeNotaFornecedor(programa(), boxes);
        if (HasFatalFailure())
            return;
        digitaMovimentoEstoque();
        if (HasFatalFailure())
            return;
        // Last: the return takes the branch's next invoice number.
        devolveNota(nf2);
    }
};

// The day of the test named, run as a program of its own (below).
void correComoPrograma(const QString &teste)
{
    if (qEnvironmentVariableIsSet(kMarca))
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kMarca), u"1"_s);
    QProcess filho;
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter="_s + teste});
    ASSERT_TRUE(filho.waitForFinished(300000));
    const QString saida = QString::fromUtf8(filho.readAll());
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(u"[  PASSED  ] 1 test"_s)) << saida.toStdString();
}

// The program's windows, registered over the doubles of this executable's other tests, stay
// registered; so the day runs as a program of its own.
TEST(ClerkDay, RunsAsAProgramOfItsOwn)
{
    correComoPrograma(u"ClerkDayTest.AnOrderKeyedInTheMorningIsAnAuthorisedNfeByNoon"_s);
}

TEST(ClerkDay, ItsStatementsReadNoBigTableWhole)
{
    correComoPrograma(u"ClerkDayPlansTest.NoStatementOfTheDayReadsABigTableWhole"_s);
}

TEST_F(ClerkDayTest, AnOrderKeyedInTheMorningIsAnAuthorisedNfeByNoon)
{
    trabalhaODia();
}

// Rows of another company in every big table, which the demo company's statements never read:
// the tables have a size to plan by (PostgreSQL plans an empty table as any small one).
void preencheOutraEmpresa(db::Database &db)
{
    tarvo::testing::FillAnotherCompany(db);
    for (const QString &tabela : tarvo::testing::LargeTables())
        ASSERT_GT(db.scalar(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = ?"_s.arg(tabela),
                            {tarvo::testing::kAnotherCompany})
                      .toInt(),
                  0)
            << tabela.toStdString() << " has no rows of the other company";
}

// A statement of the day that reads a big table whole by its nature, found by a part of its
// text, and why.
struct LeituraInteira {
    const char *trecho;
    const char *motivo;
};
const LeituraInteira kLeiturasInteiras[] = {
    {"SELECT MAX(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = ?",
     "SQLite reads one entry, the company's last of the key, which its plan shows as the range"},
    {"SELECT D.COD_DIV, P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO",
     "the purchase suggestion weighs every product its filters leave, with its branch stock"},
};

// The same day with every connection the program opens (its windows', its NF-e module's, its
// jobs') recording what it asks, over rows of another company in the big tables. The test's own
// checks read through a connection of their own.
class ClerkDayPlansTest : public ClerkDayTest {
protected:
    // Outlives the program's connections, which the fixture closes after this part is gone.
    static inline db::StatementRecorder gravador;

    // A connection of the test's own to the database the program's settings name.
    static std::unique_ptr<db::Database> abreConferencia()
    {
        db::TRyIniParameters ini;
        db::TRyConnectionConfig::ReadIniFile(ini);
        return db::Database::open(db::TRyConnectionConfig::MakeConnectionParameters(ini).Settings,
                                  u"conferencia"_s);
    }

    void antesDoPrograma() override
    {
        conferencia = abreConferencia();
        preencheOutraEmpresa(*conferencia);
        db::setRecorderOfNewConnections(&gravador);
    }
    ~ClerkDayPlansTest() override { db::setRecorderOfNewConnections(nullptr); }
};

TEST_F(ClerkDayPlansTest, NoStatementOfTheDayReadsABigTableWhole)
{
    trabalhaODia();
    if (HasFatalFailure())
        return;
    db::setRecorderOfNewConnections(nullptr);
    const std::vector<db::RecordedStatement> comandos = gravador.statements();
    programa().setStatementRecorder(nullptr);
    ASSERT_GT(comandos.size(), 200u);
    // The day goes through every big table but the loads, which the logistics desk composes
    // (their roads have guards of their own), so the guard below looks at each.
    const QStringList foraDoDia{u"LG_ROMANEIO"_s, u"LG_ROMANEIO_ITENS"_s};
    for (const QString &tabela : tarvo::testing::LargeTables()) {
        if (foraDoDia.contains(tabela))
            continue;
        const QRegularExpression nome(u"\\b%1\\b"_s.arg(tabela),
                                      QRegularExpression::CaseInsensitiveOption);
        EXPECT_TRUE(std::any_of(comandos.begin(), comandos.end(),
                                [&](const db::RecordedStatement &c) {
                                    return c.sql.contains(nome);
                                }))
            << tabela.toStdString() << " is read by no statement of the day";
    }
    if (conferencia->engine() == db::Engine::Sqlite &&
        conferencia->scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"_s)
                .toInt() > 0) {
        // Planned as without statistics, as PostgreSQL's are: the demo's, gathered over a handful
        // of rows, say nothing of a company's real tables.
        conferencia->exec(u"DELETE FROM sqlite_stat1"_s);
        conferencia = abreConferencia();
    }
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(*conferencia, comandos)) {
        const auto inteira = std::find_if(
            std::begin(kLeiturasInteiras), std::end(kLeiturasInteiras),
            [&](const LeituraInteira &l) { return s.sql.contains(QLatin1String(l.trecho)); });
        if (inteira != std::end(kLeiturasInteiras))
            continue;
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
    }
}

} // namespace
} // namespace tarvo::shell::testing
