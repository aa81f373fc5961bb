// A clerk's day on the demo company, by the screens alone (clerk_day_fixture.h): the morning's
// order authorised as an NF-e, then its boleto issued and printed, the remittance written and
// its return captured, a correction letter registered, a second invoice settled in cash, a third
// cancelled with its stock back, the second returned by the return wizard, a purchase order
// saved and approved, a purchase suggestion that suggests, an invoice the clerk keys by hand
// and saves with its bills and then takes to its authorised NF-e, a supplier's NF-e received
// into stock, a bonus keyed as a stock movement, a stock count posted, and part of the
// supplier's goods returned to it with an NF-e of its own; then the month's end
// (clerk_day_month.h): the day's invoices on a load with its MDF-e, the load received, the
// fiscal books and the tax files against their golden copies.

#include "clerk_day_fixture.h"
#include "clerk_day_month.h"
#include "clerk_day_receipt.h"

#include "barcode/ui/frm_codebar_conf_car.h"
#include "barcode/ui/frm_codebar_conf_desc.h"
#include "barcode/ui/frm_codebar_consulta_etiquetas.h"
#include "barcode/ui/frm_codebar_equipe_receb.h"
#include "barcode/ui/frm_codebar_etiqueta.h"
#include "barcode/ui/frm_codebar_lote.h"
#include "barcode/ui/frm_codebar_pesq_lote.h"
#include "barcode/ui/frm_codebar_receb.h"
#include "barcode/ui/frm_mnu_codebar.h"
#include "barcode/ui/grade_codebar.h"
#include "collection/retorno_demo_santander.h"
#include "collection/ui/frm_emi_boleto.h"
#include "collection/ui/frm_ger_cob_escr.h"
#include "commissions/metas_apuracao.h"
#include "commissions/ui/rpt_rel_meta_mensal_vend.h"
#include "framework/app/job_runner.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/new_connection_recorder.h"
#include "framework/db/row_set.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/records/record_reader.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/ui/ry_check_combo.h"
#include "integrations/gerenciamento_ecommerce.h"
#include "integrations/ui/frm_ec_gerenciamento.h"
#include "inventory/ui/frm_transacao_avulsa_contagem.h"
#include "invoicing/livros_fiscais.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/nota_digitada_linha.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/ui/frm_devolucao_nf.h"
#include "nfe/ui/frm_cancelamento_nfe.h"
#include "nfe/ui/frm_carta_correcao.h"
#include "nfe/ui/frm_consultar_retorno.h"
#include "nfe/ui/frm_enviar_lote.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_impressao_danfe.h"
#include "nfe/ui/frm_pesq_nf_cc.h"
#include "payables/ui/frm_baixa_titulo_pg.h"
#include "payables/ui/frm_manutencao_titulo.h"
#include "purchasing/ui/frm_aut_ped_compra.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/sugestao_compras_model.h"
#include "purchasing/ui/tf_compras.h"
#include "purchasing/ui/tf_estoques.h"
#include "receivables/ui/frm_bol_sel_cart.h"
#include "receivables/ui/frm_mnu_caixae_bancos.h"
#include "receivables/ui/frm_tipo_doctos.h"
#include "receivables/ui/frm_titulo.h"
#include "receivables/ui/tf_bxcrp.h"
#include "receivables/ui/tf_pagar.h"
#include "receivables/ui/tf_receber.h"
#include "reports/ui/dashboard_graficos.h"
#include "reports/ui/frm_dashboard_vendas.h"
#include "reports/ui/frm_execucoes_custo_medio.h"
#include "retail/efetivacao_carregamento.h"
#include "retail/tdm_pronta_entrega.h"
#include "retail/ui/frm_arquivos_pdv.h"
#include "retail/ui/frm_cap_mov_pdv.h"
#include "retail/ui/frm_pe_carregamento.h"
#include "retail/ui/frm_pe_encerramento.h"
#include "salesforce/ui/frm_cad_agendamentos.h"
#include "retail/ui/frm_pe_parametros.h"
#include "salesforce/tests/support/fake_web_service_pda.h"
#include "salesforce/ui/frm_hab_afv.h"
#include "salesforce/ui/frm_mnu_adm_afv.h"
#include "salesforce/ui/frm_monitor_captura.h"
#include "salesforce/ui/frm_suspensao_integra_sap.h"
#include "shell/demo_codebar_data.h"
#include "shell/demo_descarga_data.h"
#include "shell/demo_finance_data.h"
#include "shell/demo_payables_data.h"
#include "shell/demo_purchasing_data.h"
#include "shell/demo_unidades_data.h"
#include "stock/manual_transaction.h"
#include "stock/ui/f_movim_est.h"
#include "treasury/tdm_tesouraria.h"
#include "treasury/ui/frm_cx_lancamentos.h"
#include "treasury/ui/frm_cx_lancamentos2.h"
#include "treasury/ui/frm_mnu_tesouraria.h"
#include "treasury/ui/frm_movimentacao_cheques.h"
#include "treasury/ui/frm_pesq_cheque.h"
#include "treasury/ui/frm_rel_demo_result.h"
#include "treasury/ui/frm_ts_dig_chq.h"
#include "treasury/ui/frm_ts_fluxo_caixa1.h"
#include "treasury/ui/frm_ts_manutencao_cheque.h"
#include "treasury/ui/painel_caixa_cheques.h"
// The day's sales reports.
#include "reports/ui/frm_curva_abc.h"
#include "reports/ui/frm_produtividade_vendedor.h"
#include "reports/ui/tr_vendas.h"
#include "commissions/ui/frm_rpt_rel_comissao_iv.h"
// The user and company registers.
#include "admin/ui/frm_acesso_usuario.h"
#include "admin/ui/frm_atividades_bancos.h"
#include "admin/ui/frm_cfo.h"
#include "admin/ui/frm_copia_acesso_usuarios.h"
#include "admin/ui/frm_empresas.h"
#include "admin/ui/frm_estados_cidades.h"
#include "admin/ui/frm_filiais.h"
#include "admin/ui/frm_fornecedores.h"
#include "admin/ui/frm_msg_com.h"
#include "admin/ui/frm_usuarios.h"
#include "admin/ui/frm_vendedores.h"
#include "admin/ui/tf_param.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/secret_store.h"
#include "shell/demo_usuarios_data.h"
#include "production/ui/frm_mnu_pcp.h"
#include "production/ui/frm_pcp_ordem_producao.h"
#include "production/ui/frm_pcp_apont_producao.h"
#include "production/ui/rpt_rel_pcp_analises.h"
#include "production/ui/frm_pcp_necessidades.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "shell/demo_ordem_producao_data.h"
#include "shell/demo_verba_data.h"
#include "payables/ui/frm_mnu_vb_comercial.h"
#include "payables/ui/frm_vb_extrato.h"
#include "payables/ui/frm_vb_rel_ext.h"
#include "shell/demo_apontamento_data.h"
#include "sales/ui/frm_integracao_fv.h"
// The customer's sheet on the text printer.
#include "framework/core/app_home.h"
#include "reports/ui/frm_ficha_cli_ii.h"
// The title reports printed from their menu rows.
#include "payables/analise_semanal_cp.h"
#include "payables/ui/frm_tit_aberto_cp.h"
#include "payables/ui/rpt_rel_acomp_sem_cp.h"
#include "receivables/ui/r_tit_atraso_emissao.h"
#include "receivables/ui/r_tit_venc.h"
// The commission report on settled receivables.
#include "framework/core/rounding.h"
#include "framework/core/valor_extenso.h"
#include "payables/ui/frm_rpt_rel_comissao_cr.h"
#include "shell/demo_comissoes_data.h"
// The bank's statement file of the day.
#include "framework/ui/file_picker.h"
#include "treasury/extrato_ofx_demo.h"
// The month's balance sheet.
#include "treasury/ui/rpt_balanco_patrimonial.h"

#include <QDir>
#include <QFile>

#include <cmath>

#include <QAction>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QChart>
#include <QChartView>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPieSlice>
#include <QTableWidget>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include "commercial/ui/frm_b2b_ativ_logins.h"
#include "salesforce/ui/frm_b2b_gerenciamento.h"
#include "shell/demo_sales_data.h"
// The staff register and the price list update.
#include "framework/db/dataset_model.h"
#include "hr/historicos.h"
#include "hr/ui/frm_mnu_rh.h"
#include "hr/ui/frm_rh_colaboradores.h"
#include "hr/ui/pagina_historico.h"
#include "pricing/ui/frm_vd_lst_prc_atualizacao.h"
#include "sales/tdm_venda.h"
#include "shell/demo_rh_data.h"
// The product register.
#include "catalogue/ui/frm_produtos.h"

namespace tarvo::shell::testing {
namespace {

// Drives the main window through a working day and compares what the screens did with what the
// database holds. trabalhaODia() runs the step methods in a fixed order and carries from one to
// the next what later steps need: order number, invoice entry and number, remittance path,
// purchase order. The steps share the fixture's window, its connection and the recorder of message
// boxes, which many steps clear before comparing its texts. A gtest ASSERT leaves just the method
// it stands in, so callers look at HasFatalFailure() after a step. The fixture's tests are started
// by plain TESTs through correComoPrograma(), one child process per test.
class ClerkDayTest : public ClerkMonthFixture {
protected:
    // "Comercial" → "Vendas" → "Emissão": the invoice's open instalments issued as boletos of the
    // demo portfolio 033/101 and shown; the digitable lines the boletos print.
    void emiteBoletos(int nf, QStringList &linhasDigitaveis)
    {
        auto *emissao = abreRotina<commercial::TF_vendas, receivables::TfrmEmiBoleto>(
            [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); }, u"Emissão"_s, u"emissao_boletos"_s);
        // A routine that did not open comes back as null; stopping here keeps the clicks below
        // from going through a null pointer.
        ASSERT_NE(emissao, nullptr);
        QTest::mouseClick(emissao->btnPesquisar, Qt::LeftButton);
        ASSERT_GT(emissao->grdBoletos->rowCount(), 0) << said().toStdString();
        QTest::mouseClick(emissao->chkSelecionarTodos, Qt::LeftButton);
        // The bank and wallet, when the run asks them.
        QStringList perguntas;
        // The click on btnImprimir further down opens modal windows and comes back when they are
        // closed, so code placed after it could not answer them. This timer keeps firing inside
        // the modal event loops and every 50 ms works whichever modal window is active at that
        // moment. It has to be started before the click.
        QTimer modais;
        modais.setInterval(50);
        const QString pdf = homePath(u"boletos_nf.pdf"_s);
        QObject::connect(&modais, &QTimer::timeout, [&perguntas, pdf] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // The boletos shown: saved as a PDF from the preview and closed.
            if (auto *previa = qobject_cast<report::ReportPreview *>(modal)) {
                // The title is noted without a question mark, which marks the preview as a window
                // that was expected. The chooser then answers the save with the fixed path, so
                // that saving asks nobody for a file name, and closing the preview lets the modal
                // loop end.
                perguntas << previa->windowTitle();
                previa->setSaveFileChooser([pdf] { return pdf; });
                previa->actSalvarPdf->trigger();
                previa->close();
                return;
            }
            auto *dialogo = qobject_cast<receivables::TfrmBolSelCart *>(modal);
            // A window of another type, or the bank dialogue coming up a second time under a title
            // already noted, is recorded with a leading "?" and closed. Closing it keeps the run
            // from waiting for ever in a modal loop; the "?" entries are counted after the click
            // and must be none.
            if (!dialogo || perguntas.contains(dialogo->windowTitle())) {
                perguntas << u"?"_s + QString::fromLatin1(modal->metaObject()->className()) +
                                 u" "_s + modal->windowTitle();
                modal->close();
                return;
            }
            // Noted before the dialogue is filled in, so that the same dialogue appearing again,
            // for instance after a refused bank, is taken for an unexpected window by the test
            // above and not filled in over and over.
            perguntas << dialogo->windowTitle();
            tarvo::testing::expectFitsClerkScreens(dialogo, u"emissao_boleto_banco"_s);
            QTest::mouseClick(dialogo->edtBanco, Qt::LeftButton);
            QTest::keyClicks(dialogo->edtBanco, QString::fromUtf16(DemoBoletoBank));
            QTest::keyClick(dialogo->edtBanco, Qt::Key_Tab);
            // Matched by its beginning, as the entry may go on with a description after the
            // wallet's code. When no entry matches, findText gives -1 and the combo is left with
            // nothing chosen.
            dialogo->cbbCmpCarteira->setCurrentIndex(dialogo->cbbCmpCarteira->findText(
                QString::fromUtf16(DemoBoletoWallet), Qt::MatchStartsWith));
            QTest::mouseClick(dialogo->btnGerar, Qt::LeftButton);
        });
        modais.start();
        // Returns when the modal windows have been worked through by the timer. Once it is back
        // the timer is stopped, or it would go on closing modal windows of the checks that follow.
        QTest::mouseClick(emissao->btnImprimir, Qt::LeftButton);
        modais.stop();
        EXPECT_EQ(perguntas.filter(u"?"_s).size(), 0) << perguntas.join(u" | "_s).toStdString();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_TRUE(QFile::exists(pdf)) << perguntas.join(u" | "_s).toStdString();
        QProcess pdftotext;
        // The option -layout keeps what stands side by side on the page on one text line, which
        // the pattern below relies on, and "-" sends the text to standard output. The program
        // pdftotext must be found on the path: if it cannot start, waitForFinished() gives false
        // and the step ends there.
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // Groups of 5.5, 5.6 and 5.6 digits, one single check digit, then fourteen digits with the
        // due factor and the amount: 47 digits in all. With three dots and four blanks the match
        // is 11+1+12+1+12+1+1+1+14 = 54 characters long, the length confereLinhaDigitavel()
        // asserts.
        const QRegularExpression linha(
            u"\\d{5}\\.\\d{5} \\d{5}\\.\\d{6} \\d{5}\\.\\d{6} \\d \\d{14}"_s);
        for (auto it = linha.globalMatch(texto); it.hasNext();)
            linhasDigitaveis << it.next().captured(0);
        // The same line can stand more than once in the printed text. With the repetitions gone
        // one line per boleto is left, which makes the count comparable with the number of
        // instalments the invoice has in CR_PARCELAS.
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
        // The LEFT JOIN keeps an instalment without a boleto in the result, with NULLs: its number
        // then reads 0 and its bank and wallet read empty, so these checks fail for it. With an
        // inner join such an instalment would drop out of the loop and go unnoticed.
        while (boletos.next()) {
            EXPECT_GT(boletos.value(0).toInt(), 0);
            EXPECT_EQ(boletos.value(1).toString().trimmed(), QString::fromUtf16(DemoBoletoBank));
            EXPECT_EQ(boletos.value(2).toString().trimmed(), QString::fromUtf16(DemoBoletoWallet));
        }
    }

    // Reads a golden copy as Latin-1, one character per byte, the way geraRemessa() decodes the
    // bank file it compares with it. The method returns a value, so it cannot use ASSERT, which
    // needs a void function: a file that does not open is reported by EXPECT and yields an empty
    // text.
    static QString golden(const QString &nome)
    {
        QFile f(QStringLiteral(TARVO_TEST_DATA "/") + nome);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return QString::fromLatin1(f.readAll());
    }
    // The dates a bank file carries (the day's and the due dates, DDMMAA), as "DDMMAA".
    static QByteArray semDatas(QByteArray texto, const QList<QDate> &datas)
    {
        // Works on the text and not on columns: a due date of 5 January 2027 is looked for as
        // 050127 and becomes DDMMAA, which is what the golden copy holds in its place. That is how
        // one golden copy serves whatever day the test runs on.
        for (const QDate &d : datas)
            texto.replace(d.toString(u"ddMMyy"_s).toLatin1(), "DDMMAA");
        return texto;
    }
    QList<QDate> datasDoDia(int nf)
    {
        // Today comes first, then the due date of each instalment of the invoice. A date that
        // appears twice does no harm: by the second pass semDatas() has already replaced it and
        // finds nothing more.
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
        // One value is read, without an order, so the method suits an invoice of one instalment.
        // trabalhaODia() asserts that a single digitable line was printed before it calls this.
        const QDate vencimento =
            db().scalar(u"SELECT DT_VECTO FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                        " AND TITULO = ?"_s,
                        {nf})
                .toDate();
        // An instalment due on 24/03/2025 is 30 days after the base date, so its factor is 1030.
        // The golden line has FFFF where these four digits stand and gets them filled in before
        // the comparison.
        const QString fator = QString::number(1000 + QDate(2025, 2, 22).daysTo(vencimento));
        QString esperada = golden(u"dia_boleto_linha_digitavel.txt"_s).trimmed();
        esperada.replace(u"FFFF"_s, fator);
        // The length is settled first because the next line cuts by position. The first three
        // groups and the blanks after them take 11+1+12+1+12+1 = 38 characters, so index 38 is the
        // general check digit. That digit is computed over the due factor too and changes with the
        // date, hence the x on both sides.
        ASSERT_EQ(linha.size(), 54);
        EXPECT_EQ(linha.left(38) + u"x"_s + linha.mid(39), esperada);
    }

    // "Clientes e Cobrança" → "Contas a Receber" → "Central de Cobrança Escritural": the
    // boletos of the demo portfolio written to the remittance file; its path.
    void geraRemessa(int nf, QString &arquivo)
    {
        // The step leaves its window open on purpose of the next one: capturaRetorno() looks for
        // this same window with aberta() and goes on in its return page.
        auto *central = abreRotina<receivables::TF_receber, collection::TfrmGerCobEscr>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s); }, u"Central de Cobrança Escritural"_s, u"central_cobranca_escritural"_s);
        ASSERT_NE(central, nullptr);
        // Ticks the first branch and clears the others, whatever the window proposed, so the
        // search below does not depend on its starting state.
        for (int i = 0; i < central->cckFilialRemessa->itemCount(); ++i)
            central->cckFilialRemessa->setChecked(i, i == 0);
        escolhe(central->cbbBanco, QString::fromUtf16(DemoBoletoBank));
        escolhe(central->cbbCarCob, QString::fromUtf16(DemoBoletoWallet));
        const QString pasta = homePath(u"Cobranca/Remessa"_s);
        central->edtPathArqInt->setText(pasta + u"/REMESSA.TXT"_s);
        // The boletos issued today by the internal issue, all moved to the generation list.
        central->wwdbdtDataIni->setDate(QDate::currentDate());
        // First and last day are both today, which leaves the boletos issued on the day of the
        // test as candidates.
        central->wwdbdtDataFim->setDate(QDate::currentDate());
        // A click turns the box over, so it is sent just when the box is off; on a box already
        // ticked it would take the filter away.
        if (!central->chbBoletoEmitido->isChecked())
            QTest::mouseClick(central->chbBoletoEmitido, Qt::LeftButton);
        QTest::mouseClick(central->cxPesq, Qt::LeftButton);
        QTest::mouseClick(central->cxTdsBaixo, Qt::LeftButton);
        // The day has issued one boleto by now, the morning invoice's. A second title in the list
        // would add records to the file and make the comparison with the golden copy fail for a
        // less obvious reason, so the count is settled first.
        ASSERT_EQ(central->edtQtdTitulos->text(), u"1"_s) << said().toStdString();
        boxes.clear();
        aciona(central, central->actGerar);
        EXPECT_EQ(boxes.texts(), QStringList{u"Arquivo de remessa gerado com sucesso!"_s});
        // The path is read back from the field and not taken from the text set above, so the file
        // opened, and handed to the return's capture, is the one the window names after the
        // generation.
        arquivo = central->edtPathArqInt->text();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QByteArray remessa = f.readAll();
        // The file carries the day's date and the due date of the instalment, and both are masked
        // before the comparison. Everything else, blanks and record ends included, has to agree
        // with the golden copy byte by byte.
        EXPECT_EQ(QString::fromLatin1(semDatas(remessa, datasDoDia(nf))),
                  golden(u"dia_remessa_santander400.txt"_s));
    }

    // The demo bank's return of that remittance, every title settled, captured from the same
    // window's return page: exactly its titles are paid.
    void capturaRetorno(int nf, const QString &remessa)
    {
        QFile f(remessa);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bank's answer is built from the lines of the remittance itself, so it speaks of
        // exactly the titles that were sent. The lambda ignores its argument and answers Liquidado
        // for whichever title it is asked about, so none comes back refused.
        const QList<QByteArray> retorno = collection::RetornoDemoSantander400(
            records::splitRecordLines(f.readAll()), {u"1234"_s, u"130012345"_s},
            QDate::currentDate(), [](int) { return collection::RespostaBancoDemo::Liquidado; });
        const QString arquivo = homePath(u"Cobranca/Retorno/RETORNO.RET"_s);
        QFile saida(arquivo);
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each record is written with a carriage return and line feed of its own, as
        // splitRecordLines() gave the lines without their ends.
        for (const QByteArray &l : retorno)
            saida.write(l + "\r\n");
        // Closed before the window is told to read the file, because bytes may still be waiting in
        // the QFile's buffer until then.
        saida.close();
        // No menu is used here: the window is the one geraRemessa() opened. This step therefore
        // has to come right after it, before anything that closes the windows.
        auto *central = aberta<collection::TfrmGerCobEscr>();
        ASSERT_NE(central, nullptr) << said().toStdString();
        boxes.clear();
        QTabBar *paginas = central->pgcPrincipal->tabBar();
        QTest::mouseClick(
            paginas, Qt::LeftButton, {},
            paginas->tabRect(central->pgcPrincipal->indexOf(central->tbsRetorno)).center());
        // The main action of the window serves both pages, as geraRemessa() triggers the same
        // actGerar. If the tab had not changed, the trigger below would generate a remittance
        // again and not capture the return.
        ASSERT_EQ(central->pgcPrincipal->currentWidget(), central->tbsRetorno);
        tarvo::testing::expectFitsClerkScreens(central, u"central_cobranca_retorno"_s);
        escolhe(central->cbbBancoRet, QString::fromUtf16(DemoBoletoBank));
        escolhe(central->cbbCarCobRet, QString::fromUtf16(DemoBoletoWallet));
        {
            const int filial = central->dblckFilialRetorno->findData(1);
            ASSERT_GE(filial, 0);
            // setCurrentIndex() does not send activated(), the signal a choice by the user sends,
            // so it is emitted by hand for whatever the window does upon a choice.
            central->dblckFilialRetorno->setCurrentIndex(filial);
            Q_EMIT central->dblckFilialRetorno->activated(filial);
        }
        central->edtPathArqIntRet->setText(arquivo);
        aciona(central, central->actGerar);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        // The capture reports in this memo and not in a message box: one settled boleto and no
        // settlement errors are read from its text. The dots belong to the label, so the match
        // includes them literally.
        const QString resultado = central->mmResultado->toPlainText();
        EXPECT_TRUE(resultado.contains(u"Quantidade de Boletos Liquidados...........: 1"_s))
            << resultado.toStdString();
        EXPECT_TRUE(resultado.contains(u"Quantidade de Erros na Liquidação..........: 0"_s))
            << resultado.toStdString();
        // Settled: the return's instalment and the demo's commission settlements only.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND"
                              " DT_PAGTO IS NOT NULL"_s)
                          .toInt() -
                      int(std::size(DemoSettledCommissions)),
                  db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                              " AND TITULO = ? AND DT_PAGTO IS NOT NULL AND VR_PAGO = VR_PAR"_s,
                              {nf})
                      .toInt());
        // No instalment of the invoice may stay open. The comparison above shows that nothing but
        // this invoice was settled beyond the demo's own rows, counting the instalments paid in
        // full; this one shows that none of the invoice's was left out.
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
        // Starts from a main window without open routines, so the modal windows the timers find
        // below come from this step.
        fechaJanelas();
        // The loopback authority lives as long as this method. The program is given its addresses
        // through a lambda that holds it by reference, so the letter has to be sent and answered
        // before the method returns.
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
        // Filled in by the timer's handler after the search has closed. It shows that the search
        // brought the invoice that was asked for into the letter's window, and not merely that a
        // window opened and closed.
        QString numeroNaJanela;
        // A timer is not run again inside its own handler: the search, opened from the
        // window's handler, has a timer of its own.
        QTimer dialogos;
        dialogos.setInterval(50);
        QObject::connect(&dialogos, &QTimer::timeout, [&passos, nf] {
            // The search is recognised by its type among the top-level windows. Its step is noted
            // before anything is clicked, so the later ticks that find it still on the screen pass
            // over it.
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
            // The search belongs to the other timer. Without this exception it would be the active
            // modal window, would not contain a letter, and would be closed below as a stranger.
            if (!modal || !modal->isVisible() || qobject_cast<nfe::TfrmPesqNf_CC *>(modal))
                return;
            // The letter's form sits inside the modal window, not as that window itself, so it is
            // looked for among its children. A modal window without one is recorded with "?" and
            // closed, which spoils the list of steps compared at the end.
            auto *carta = modal->findChild<nfe::TfrmCartaCorrecao *>();
            if (!carta) {
                passos << u"?"_s + QString::fromLatin1(modal->metaObject()->className());
                modal->close();
                return;
            }
            // Lets the form be worked through once. The entry is made before the first click, so a
            // tick that comes while the letter is still open changes nothing.
            if (passos.contains(u"carta"_s))
                return;
            passos << u"carta"_s;
            tarvo::testing::expectFitsClerkScreens(modal, u"carta_correcao"_s);
            aciona(carta, carta->actNovo);
            // Opens the search and comes back when it has been answered by the other timer, so the
            // invoice's number can be read from the form on the next line.
            QTest::mouseClick(carta->btnPesqNFe, Qt::LeftButton);
            numeroNaJanela = carta->dbeNF->text();
            // The text is typed into the editor, but the click goes to its viewport, the child
            // widget of a scrolling editor that receives the mouse.
            QTest::mouseClick(carta->dbeCCeTextoCorrecao->viewport(), Qt::LeftButton);
            QTest::keyClicks(carta->dbeCCeTextoCorrecao,
                             u"O PESO BRUTO CORRETO DOS VOLUMES E DE 45,500 KG"_s);
            aciona(carta, carta->actSalvar);
            passos << u"salva"_s;
            // Ends the modal loop that linhaPrincipal() is waiting in below; until the window
            // closes, the main flow of the test does not go on.
            modal->close();
        });
        modais.start();
        // This call opens the window and stays in it until the handler closes it, which is why
        // both timers are running beforehand and are stopped right after.
        linhaPrincipal(u"NF-e"_s, u"Carta de Correção"_s);
        modais.stop();
        dialogos.stop();
        // The order is part of the check: the search has to fall between the opening of the letter
        // and its saving. A foreign window would add an entry with "?" and a letter that was not
        // saved would lack the last one.
        EXPECT_EQ(passos, (QStringList{u"carta"_s, u"pesquisa"_s, u"salva"_s}));
        EXPECT_EQ(numeroNaJanela, QString::number(nf)) << said().toStdString();
        // value() with the last index yields an empty text when no box came up, as the index is
        // then -1, so the check fails with a message and does not read outside the list.
        EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1),
                  u"Carta de Correção eletrônica, referente a NF-e %1 registrada.\r\rEvento "
                  "registrado e vinculado a NF-e"_s.arg(nf))
            << said().toStdString();
        QSqlQuery q = db().exec(u"SELECT CCE_CSTAT, CCE_NRO_PROTOCOLO FROM NFE_CARTA_CORRECAO"
                                " WHERE COD_EMP = 1 AND COD_LANC = ?"_s,
                                {lanc});
        ASSERT_TRUE(q.next()) << said().toStdString();
        // 135 is the status with which the tax authority answers for an event registered and
        // linked to its NF-e, the same thing the message box above says in words.
        EXPECT_EQ(q.value(0).toInt(), 135);
        EXPECT_FALSE(q.value(1).toString().trimmed().isEmpty());
        bool evento = false;
        // Looks at the other end of the line, at what the authority received: at least one request
        // to the event service has to have come with a valid signature. The answer stored in the
        // table alone would not show that.
        for (const nfe::testing::RequisicaoAutoridade &r : autoridade.requisicoes())
            evento = evento || (r.servico == QLatin1String(nfe::testing::kRecepcaoEvento) &&
                                r.assinaturaValida);
        EXPECT_TRUE(evento);
    }

    // Another order of the day (the `ordem`-th) invoiced the same way; its invoice's number.
    void outraNota(int ordem, int &nf)
    {
        // The parameter is the order's place in the day. Added to the number of orders the demo
        // was made with, it gives the number the new order has to get, so it must follow without a
        // gap: trabalhaODia() calls this with 2 and 3 after the morning's order, the shorter tests
        // with 1.
        fechaJanelas();
        int numero = 0;
        digitaESalvaPedido(numero, DemoPedidosAntesDoDia + ordem);
        if (HasFatalFailure())
            return;
        finalizaPedido(numero);
        if (HasFatalFailure())
            return;
        int lanc = 0;
        geraNota(numero, lanc);
        if (HasFatalFailure())
            return;
        // The number of the invoice comes back through nf, and the order's place in the day goes
        // along to the release.
        liberaNota(lanc, nf, ordem);
    }

    // A clerk's invoice keyed by the window's rules on the morning invoice's operation and
    // customer: two boxes of product 1 with insurance over the lines, saved whole with bills.
    void digitaNotaManual(int lancManha, int &codLanc)
    {
        using namespace invoicing;
        // This step works on the invoicing functions themselves and not through a window: an empty
        // draft, its header, its lines, the totals, then the saving. The order matters, as the
        // totals are taken from confirmed lines and the saving takes the draft as it stands.
        NotaDigitada n = NovaNotaDigitada(programa(), DemoCompany, nota(lancManha, "COD_DIV").toInt(),
                                          db().serverDateTime().date());
        // The commercial data is copied from the morning's invoice, so the draft has an operation,
        // a customer and a payment condition known to be accepted by the program.
        for (const char *coluna :
             {"COD_TRAT_FISC", "CFOP", "COD_CLI", "CPG", "SERIE", "FRETE_CONTA", "COD_TRANSP"})
            n.cabecalho.set(QLatin1String(coluna), nota(lancManha, coluna));
        // The bills asked for here are compared with the invoice's total further down, and the
        // insurance given on the header has to reappear in the lines.
        n.cabecalho.set(u"RECEBER"_s, u"S"_s).set(u"VR_SEGURO"_s, 1.00);
        n.TipoParticipante = u"C"_s;
        // Two of product 1 and one of product 2 at 10,00 make lines of 20,00 and 10,00. An
        // insurance of 1,00 shared over them by value does not come out in whole cents (0,666...
        // and 0,333...), so the sum over the lines also shows whether a cent was lost in rounding.
        for (const auto &[produto, qtd] : {std::pair{u"1"_s, 2.0}, {u"2"_s, 1.0}}) {
            // Opening, filling and confirming a line each answer with a refusal or with nothing.
            // The product is set before the line is filled, since the filling starts from it;
            // quantity and price are set afterwards, so the typed values are the ones confirmed.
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
        // Computes the totals once both lines are confirmed; the insurance and the bills checked
        // below depend on them.
        ASSERT_TRUE(TotaisNotaDigitada(programa(), n));
        // The saving reports a refusal by throwing. FAIL() turns that into a fatal failure with
        // the error's own message, so the caller sees it through HasFatalFailure() instead of the
        // exception ending the test without a reason.
        try {
            codLanc = GravaNotaDigitada(programa(), n, DemoAdministrator);
        } catch (const Error &e) {
            FAIL() << e.message().toStdString();
        }
        ASSERT_GT(codLanc, 0);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {codLanc})
                      .toInt(),
                  2);
        // The header keeps the insurance that was typed. The two sums that follow hold the parts
        // against the whole: the lines' shares must give 1,00 again and the bills must add up to
        // the invoice's value.
        EXPECT_DOUBLE_EQ(nota(codLanc, "VR_SEGURO").toDouble(), 1.00);
        EXPECT_DOUBLE_EQ(
            db().scalar(u"SELECT SUM(VR_SEGURO) FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {codLanc})
                .toDouble(),
            1.00);
        EXPECT_DOUBLE_EQ(
            db().scalar(u"SELECT SUM(VALOR) FROM NF_FATURA WHERE COD_LANC = ?"_s, {codLanc})
                .toDouble(),
            nota(codLanc, "VR_NF").toDouble());
        // Saved but not yet numbered: the invoice has number 0 until emiteNotaManual() releases
        // it.
        EXPECT_EQ(nota(codLanc, "NF").toInt(), 0);
    }

    // "Clientes e Cobrança" → "Contas a Receber" → "Baixa - C.R": the second invoice's
    // instalment paid in cash at the counter.
    void baixaEmDinheiro(int nf)
    {
        auto *baixa = abreRotina<receivables::TF_receber, receivables::TF_bxcrp>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s); }, u"Baixa - C.R"_s, u"baixa_cr"_s);
        ASSERT_NE(baixa, nullptr);
        // The amount to be paid is read from the instalment, so the step does not depend on the
        // prices of the order. It is also what confereNoCaixa() and listaLancamentosDoCaixa() look
        // for in the cash box.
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
        // The title, type, series and instalment typed above have to bring exactly one open row.
        // With none, the payment below would have nothing to settle.
        ASSERT_EQ(baixa->DBGrid1->rowCount(), 1) << said().toStdString();
        digita(baixa->dbeValorRec,
               QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2));
        escolhe(baixa->dblcboxFormaPagto, u"DINHEIRO"_s);
        digita(baixa->dbeDataPagto, QDate::currentDate().toString(u"ddMMyyyy"_s));
        QTest::mouseClick(baixa->btnAdicionar, Qt::LeftButton);
        // The cash box is chosen after the payment has been added and before "Salvar", because
        // that one click writes the settlement and its entry in the box.
        integraNoCaixa(baixa);
        QTest::mouseClick(baixa->btnSalvar, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
        // VR_PAGO = VR_PAR asks for a payment in full, so a settlement that stored another amount
        // counts as none.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                              " AND TITULO = ? AND DT_PAGTO IS NOT NULL AND VR_PAGO = VR_PAR"_s,
                              {nf})
                      .toInt(),
                  1);
        confereNoCaixa(valor);
        if (HasFatalFailure())
            return;
        // The same receipt is looked for in two windows, the quick entries before and the full
        // list of entries here, and both have to arrive at the same balance.
        listaLancamentosDoCaixa(valor);
    }

    // The cash received goes into the demo's cash box under its receipts event.
    void integraNoCaixa(receivables::TF_bxcrp *baixa)
    {
        // The button opens and closes the panel, so it is pressed just when the panel is hidden;
        // pressed on an open one it would hide the fields filled in below.
        if (!baixa->pnlIntegracaoCB->isVisible())
            QTest::mouseClick(baixa->btnIntegracaoCP, Qt::LeftButton);
        // The code of the box is looked up by its description and then written with three digits,
        // as the combo shows it: a box with code 1 is chosen as "001-CAIXA".
        const int caixa = db().scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = 1 AND"
                                      " DESCRICAO = 'CAIXA'"_s)
                              .toInt();
        escolhe(baixa->cbbPortador, QString::number(caixa).rightJustified(3, u'0') + u"-CAIXA"_s);
        escolhe(baixa->cbbConta, u"1.01"_s);
    }

    // "Caixa e Bancos" → "Lançamentos Rapidos I": the box's entries list the settlement's
    // receipt, dated today, its balance the box's opening one less the demo's deposit into the
    // bank plus it.
    void confereNoCaixa(double valor)
    {
        auto *rapidos = abreRotina<receivables::TfrmMnuCaixaeBancos, treasury::TfrmCXLancamentos2>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Caixa e Bancos"_s); },
            u"Lançamentos Rapidos I"_s, u"lancamentos_rapidos"_s);
        ASSERT_NE(rapidos, nullptr);
        // This list is matched by the three-digit code alone, without the description that the
        // settlement's combo shows after it.
        escolhe(rapidos->dblckPortador, QString::number(
                                            db().scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE"
                                                        " COD_EMP = 1 AND DESCRICAO = 'CAIXA'"_s)
                                                .toInt())
                                                .rightJustified(3, u'0'));
        QTest::mouseClick(rapidos->cxButton1, Qt::LeftButton);
        const QString texto = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2);
        bool achou = false;
        // The receipt is recognised by what the grid displays: the date in column 0 with a
        // two-digit year and the amount in column 5 in Brazilian notation. Both have to be on the
        // same row, so an older entry of the same amount does not count.
        for (int r = 0; r < rapidos->wwdbgrdPrincipal->rowCount(); ++r)
            achou = achou || (rapidos->wwdbgrdPrincipal->item(r, 0)->text()
                                  == QDate::currentDate().toString(u"dd/MM/yy"_s)
                              && rapidos->wwdbgrdPrincipal->item(r, 5)->text() == texto);
        EXPECT_TRUE(achou) << said().toStdString();
        // 400,00 is the balance of the box before the receipt. For an instalment of 184,18 the
        // title of the panel has to end in "Saldo Atual: 584,18".
        EXPECT_TRUE(rapidos->dxDockPanel4->title().endsWith(
            u"Saldo Atual: "_s
            + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(400.0 + valor, 'f', 2)))
            << rapidos->dxDockPanel4->title().toStdString();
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
        // The first button of each group is the customer's invoice returned whole; devolveCompra()
        // takes the second of both for the supplier's document returned in part. click() sends the
        // same signals as the clerk's mouse.
        w->tipoNota->button(0)->click();
        w->tipoDevolucao->button(0)->click();
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        digita(w->edtNumNota, QString::number(nf));
        // The day is taken from the database server, whose clock dates the documents, so the
        // search does not miss the invoice when the two clocks stand on different days.
        const QDate hoje = db().serverDateTime().date();
        w->wwdtpDataEmissaoIni->setDate(hoje);
        w->wwdtpDataEmissaoFim->setDate(hoje);
        QTest::mouseClick(w->btnBuscar, Qt::LeftButton);
        auto *achadas = qobject_cast<QStandardItemModel *>(w->gradeResultado()->model());
        // Number and date have to single out one invoice. The tick that selects it for the return
        // is in column 1 of its row, set on the model because the box is drawn in a cell and is
        // not a widget of its own.
        ASSERT_EQ(achadas->rowCount(), 1) << said().toStdString();
        achadas->item(0, 1)->setCheckState(Qt::Checked);
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_nf_itens"_s);
        w->wwDBLookupTRAT_FISC->setCurrentText(u"DEVOLUÇÃO DE VENDA"_s);
        // The code is not typed: it has to follow from the tax treatment just chosen. 1202 is the
        // code for goods sold that come back from a customer of the same state.
        EXPECT_EQ(w->edtCFO->text(), u"1202"_s);
        // Without freight the invoice must be stored with FRETE_CONTA 9, which is asserted after
        // the return has been made.
        w->chkSemFrete->click();
        // Read while the return is still a draft, as the next step of the wizard already moves the
        // stock.
        const double antes = estoque(1, true);
        // The quantity that has to come back is summed from the invoice's own lines, so the check
        // holds whatever the order sold. TRIM allows for product codes stored with blanks around
        // them.
        const double vendido =
            db().scalar(u"SELECT SUM(I.QTD) FROM NF_LANC_ITEM I INNER JOIN NF_LANC L"
                        " ON L.COD_EMP = I.COD_EMP AND L.COD_DIV = I.COD_DIV"
                        " AND L.COD_LANC = I.COD_LANC WHERE L.COD_EMP = 1 AND L.NF = ?"
                        " AND TRIM(I.PRODUTO) = '1'"_s,
                        {nf})
                .toDouble();
        boxes.clear();
        // The answer has to be in place beforehand: the question comes up inside goNext(), and the
        // call does not return until it has been answered.
        boxes.answerYes();
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confirma os dados da Devolução?"_s});
        const int codLanc = w->efetivada().codLanc;
        ASSERT_GT(codLanc, 0);
        EXPECT_EQ(nota(codLanc, "CFOP").toString().trimmed(), u"1202"_s);
        EXPECT_EQ(nota(codLanc, "FRETE_CONTA").toString(), u"9"_s);
        // The row of the return that generated it must name the invoice being returned; that is
        // the link by which the new document refers to the old one.
        EXPECT_EQ(db().scalar(u"SELECT NF_REF FROM NF_LANC_DEVOL_REF WHERE COD_LANC = ?"
                              " AND GER_ASS_DEV = 'S'"_s,
                              {codLanc})
                      .toInt(),
                  nf);
        // With the second argument true estoque() reads the fiscal balance. It has to grow by
        // exactly what the invoice had taken: with 2 sold and 98 before the return, 100 after it.
        EXPECT_DOUBLE_EQ(estoque(1, true), antes + vendido);
        boxes.clear();
        enviaNFeDevolucao(w, codLanc);
    }

    // The return wizard's docked NF-e steps, worked through as the clerk does.
    void enviaNFeDevolucao(invoicing::TfrmDevolucaoNF *w, int codLanc, bool imprime = false)
    {
        using invoicing::PassoNFeDevolucao;
        // Hands over the window docked for a step of the wizard. The pending events are run first,
        // since the previous click may have left the docking of the next window to them. The
        // qobject_cast on the result gives null for a window of another type, which the callers
        // assert against.
        const auto etapa = [](PassoNFeDevolucao passo) {
            QCoreApplication::processEvents();
            return invoicing::passosNFeDevolucao()->Janela(passo);
        };
        auto *gerar = qobject_cast<nfe::TfrmGerarNFe *>(etapa(PassoNFeDevolucao::Gerar));
        ASSERT_NE(gerar, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_nf_gerar_nfe"_s);
        // The steps go one way: generate, send the batch, ask for the answer, print. In the first
        // three the work button comes before btnAvancar, which docks the next step.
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
        // 100 is the authority's status for an NF-e authorised for use. It is read from the
        // invoice, so the answer must have reached the database and not just the screen.
        EXPECT_EQ(nota(codLanc, "NFE_STATUS_RET").toString().trimmed(), u"100"_s)
            << said().toStdString();
        QTest::mouseClick(retorno->btnAvancar, Qt::LeftButton);
        auto *danfe =
            qobject_cast<nfe::TfrmImpressaoDANFE *>(etapa(PassoNFeDevolucao::ImprimirDANFE));
        ASSERT_NE(danfe, nullptr) << said().toStdString();
        EXPECT_EQ(danfe->edtTotalNotas->text(), u"1"_s) << "the return, authorised today";
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_nf_danfe"_s);
        // devolveCompra() asks for the printing and devolveNota() does not, so the wizard is also
        // finished once without a DANFE having been shown.
        if (imprime) {
            // "Tela": the DANFE shown, and the note marked printed.
            QString mostrada;
            danfe->saidas.tela = [&mostrada](const report::Document &d, const QString &) {
                mostrada = report::dumpPages(d);
            };
            // The output for the screen was replaced above by a lambda that keeps the pages as
            // text, so this click opens no preview and needs no timer. The protocol's heading in
            // the text shows that an authorised document was laid out.
            QTest::mouseClick(danfe->btnTela, Qt::LeftButton);
            EXPECT_TRUE(mostrada.contains(u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s))
                << mostrada.toStdString();
            EXPECT_EQ(nota(codLanc, "NFE_DANFE_IMPRESSO").toString().trimmed(), u"S"_s);
        }
        // Leaves the docked steps for the wizard's last page, where the caller still finds the
        // window open.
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
        // The physical balance, without the second argument: this movement is checked against
        // ESTOQUE and not against the fiscal one.
        const double antes = estoque(3);
        // The number the movement has to get: one more than the highest so far, or 1 when the
        // company has none, as MAX over no rows is NULL. It is read before "Novo", and both the
        // message and the stored item are then compared with it.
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
        // The header fields are complete and none of them may have raised a message, so a box that
        // appears after the item can be put down to the item.
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        digita(w->dbeProduto, u"3"_s);
        digita(w->dbeQtd, u"10"_s);
        digita(w->dbeVrUnit, u"7,10"_s);
        // "OK" keeps the item, and the product field starts the next one, which "Salvar" drops.
        QTest::mouseClick(w->btnSalvarItem, Qt::LeftButton);
        ASSERT_TRUE(boxes.empty()) << said().toStdString();
        aciona(w, w->actSalvar);
        // The message has to name the number worked out beforehand, which shows that no other
        // movement was written in between.
        EXPECT_EQ(boxes.texts(), QStringList{u"Gerado o lançamento número: %1"_s.arg(proximo)});
        EXPECT_EQ(w->modo(), stock::TF_movim_est::Modo::Navegando);
        EXPECT_DOUBLE_EQ(estoque(3), antes + 10);
        // One item is expected although the window had started a second, empty one after "OK":
        // that line must not have been saved.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = ?"
                              " AND PRODUTO = '3' AND QTD = 10"_s,
                              {proximo})
                      .toInt(),
                  1);
        boxes.clear();
    }

    // "Fiscal" → "Notas Fiscais" → "Enviar NFe para SEFAZ": the invoice the clerk keyed by hand
    // numbered, its NF-e authorised by the loopback authority and its DANFE shown, as the
    // morning's; only then is it an exit of the book, listed "NORMAL".
    void emiteNotaManual(int codLanc, int &nf)
    {
        fechaJanelas();
        linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s);
        // The 4 is the invoice's place in the day: the morning's, the one settled in cash and the
        // cancelled one were released before it.
        liberaNota(codLanc, nf, 4);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(nota(codLanc, "NFE_STATUS").toString().trimmed(), u"0"_s);
        const QDate hoje = db().serverDateTime().date();
        // The book is asked for the branch of the invoice and for today alone. The day's other
        // invoices stand in it as well, so the rows are then filtered by number.
        const db::RowSet livro =
            invoicing::SP_ERP_CONSRELLIVSAI(db(), {.PCOD_EMP = 1,
                                                   .PCOD_DIV = nota(codLanc, "COD_DIV").toInt(),
                                                   .PDT_INI = hoje,
                                                   .PDT_FIM = hoje,
                                                   .PTIPO_DATA = 0});
        QStringList situacoes;
        for (qsizetype i = 0; i < livro.size(); ++i)
            if (livro.value(i, u"NF"_s).toInt() == nf)
                situacoes << livro.value(i, u"STATUS"_s).toString();
        // Compared as a list, so the invoice has to be in the book exactly once: absent, listed
        // twice or with another status, the check fails.
        EXPECT_EQ(situacoes, QStringList{u"NORMAL"_s});
        boxes.clear();
    }

    // "Fiscal" → "Notas Fiscais" → "Transações Estoque - Contagem": the clerk counts the beans
    // at the head office, keys the count, saves it and processes it; the branch's stock is then
    // what was counted.
    void contaEstoque()
    {
        auto *w = abreRotina<TF_nf, inventory::TfrmTransacaoAvulsaContagem>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s); },
            u"Transações Estoque - Contagem"_s, u"transacao_contagem"_s);
        ASSERT_NE(w, nullptr);
        constexpr int kProduto = 13;
        constexpr double kContado = 240;
        // The count has to differ from the present balance. If the stock already were 240, a
        // processing that did nothing would pass the last check.
        ASSERT_NE(estoque(kProduto), kContado);
        aciona(w, w->actNovo);
        ASSERT_TRUE(w->editando()) << said().toStdString();
        ASSERT_EQ(w->pgcItens->currentWidget(), w->tsItensNormal) << "a plain count";
        // Found by the branch's code kept with the entry, not by its text or place in the list; -1
        // would mean the branch is not offered.
        const int filial = w->cbxFilial->findData(1);
        ASSERT_GE(filial, 0);
        w->cbxFilial->setCurrentIndex(filial);
        w->edtObservacao->setText(u"CONTAGEM DO FEIJAO"_s);
        QTest::mouseClick(w->btnAdicionar, Qt::LeftButton);
        ASSERT_TRUE(w->itemEmEntrada()) << said().toStdString();
        digita(w->edtCodProd, QString::number(kProduto));
        // The description is filled in by the window when the code is left, so a text here shows
        // that product 13 was recognised.
        EXPECT_FALSE(w->edtDescricao->text().isEmpty()) << said().toStdString();
        digita(w->edtQtd, u"240"_s);
        QTest::mouseClick(w->btnSalvarItem, Qt::LeftButton);
        // The item is in the window's own record before "Salvar" is triggered; saving a count
        // without items would not show what this step is after.
        ASSERT_EQ(w->transacao().items.size(), 1) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"transacao_contagem_itens"_s);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        // Saving gives the count its number and ends the editing. The balance is a matter of the
        // processing, a separate act on the count opened again.
        aciona(w, w->actSalvar);
        ASSERT_FALSE(w->editando()) << said().toStdString();
        const int numero = w->transacao().number();
        ASSERT_GT(numero, 0) << said().toStdString();
        // Opened again and processed: the stock takes the count.
        boxes.clear();
        aciona(w, w->actAlterar);
        ASSERT_TRUE(w->editando()) << said().toStdString();
        boxes.answerYes();
        QTest::mouseClick(w->btnProcessar, Qt::LeftButton);
        // The first text is the question that answerYes() replies to, the second the report of the
        // result. Both are listed, so an extra warning between them would be seen.
        EXPECT_EQ(boxes.texts(),
                  (QStringList{u"ADMIN, tem certeza que deseja processar a Transação? "_s,
                               u"Transação de Contagem foi processada com sucesso"_s}));
        EXPECT_EQ(db().scalar(u"SELECT CE_STATUS FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = 1"
                              " AND COD_LANC = ?"_s,
                              {numero})
                      .toString()
                      .trimmed(),
                  u"1"_s);
        // A count replaces the balance and does not add to it: the stock has to be 240 itself, not
        // the former stock plus 240.
        EXPECT_DOUBLE_EQ(estoque(kProduto), kContado);
        boxes.clear();
    }

    // "Fiscal" → "Notas Fiscais" → "Devolução": part of the supplier's document goes back to
    // it (two bags of sugar of the ones received), under "DEVOLUÇÃO DE COMPRA" and CFOP 5202;
    // the stock gives them up, the return's NF-e is authorised and its DANFE shown in the steps
    // the wizard docks, and "Encerrar" leaves no empty frame.
    void devolveCompra()
    {
        nfe::testing::FakeAuthority autoridade;
        ApontaAutoridadeDemonstracao(
            autoridade.caPem(), autoridade.certificadoCliente(),
            [&autoridade](const QString &autorizador, const QString &servico) {
                return autoridade.url(autorizador, servico);
            });
        auto *w = abreRotina<TF_nf, invoicing::TfrmDevolucaoNF>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s); }, u"Devolução"_s,
            u"devolucao_compra"_s);
        ASSERT_NE(w, nullptr);
        // The frame is taken now, while the wizard is the active window of the MDI area. It serves
        // to measure the buttons below and, at the end, to see whether it has gone.
        QMdiSubWindow *quadro = window->mdiArea()->activeSubWindow();
        ASSERT_NE(quadro, nullptr);
        // True when a widget is visible and lies wholly inside the frame: its corner is translated
        // into the frame's coordinates and its rectangle compared with the frame's. A button half
        // cut off by the edge fails, though isVisible() alone would accept it.
        const auto inteiro = [quadro](QWidget *b) {
            return b->isVisible() &&
                   quadro->rect().contains(QRect(b->mapTo(quadro, QPoint(0, 0)), b->size()));
        };
        w->tipoNota->button(1)->click();
        w->tipoDevolucao->button(1)->click();
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_compra_busca"_s);
        digita(w->edtCodCliNF, QString::number(DemoReceiptSupplier));
        digita(w->edtNumNota, u"4521"_s);
        const QDate hoje = db().serverDateTime().date();
        // The range begins a day earlier because the supplier's document carries an issue date of
        // its own, which need not be the day it was received.
        w->wwdtpDataEmissaoIni->setDate(hoje.addDays(-1));
        w->wwdtpDataEmissaoFim->setDate(hoje);
        QTest::mouseClick(w->btnBuscar, Qt::LeftButton);
        auto *achadas = qobject_cast<QStandardItemModel *>(w->gradeResultado()->model());
        ASSERT_EQ(achadas->rowCount(), 1) << said().toStdString();
        // The search page, at the frame's size, shows its buttons whole.
        QCoreApplication::processEvents();
        // The two wizard buttons and the search button are measured after the events have run, as
        // a layout that is still pending would give positions that are not final.
        for (QWidget *b : {w->nextButton(), w->cancelButton(), w->btnBuscar})
            EXPECT_TRUE(inteiro(b)) << b->objectName().toStdString();
        achadas->item(0, 1)->setCheckState(Qt::Checked);
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_compra_itens"_s);
        auto *itens = qobject_cast<QStandardItemModel *>(w->wwdbgrdItens->model());
        ASSERT_NE(itens, nullptr);
        // The supplier's document has three lines. They are all offered, and the loop below leaves
        // one of them ticked.
        ASSERT_EQ(itens->rowCount(), 3) << said().toStdString();
        int acucar = -1;
        // Ticks the line of product 3 and clears the others explicitly, whatever the page started
        // with. The row is remembered because its order in the list is not taken for granted.
        for (int r = 0; r < itens->rowCount(); ++r) {
            const bool este = itens->item(r, 1)->text().trimmed() == u"3"_s;
            itens->item(r, 0)->setCheckState(este ? Qt::Checked : Qt::Unchecked);
            if (este)
                acucar = r;
        }
        ASSERT_GE(acucar, 0);
        // The quantity to go back, typed over the one offered: 2 of the sugar. That makes the
        // return a partial one, and the stock is later expected to fall by exactly 2.
        itens->item(acucar, 3)->setText(u"2"_s);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        w->wwDBLookupTRAT_FISC->setCurrentText(u"DEVOLUÇÃO DE COMPRA"_s);
        EXPECT_EQ(w->edtCFO->text(), QString::fromUtf16(DemoPurchaseReturnCfop));
        w->chkSemFrete->click();
        const double antes = estoque(3);
        boxes.clear();
        // "Próximo" first asks where the money goes: the supplier's payable, made smaller.
        EXPECT_FALSE(w->goNext());
        // The refused step must have a reason that can be seen: the panel with the choice has to
        // be up. A goNext() that failed for anything else would stop the test here.
        ASSERT_TRUE(w->pnlTipoFinanceiro->isVisible()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"devolucao_compra_financeiro"_s);
        w->rdgTipoIntFinan->button(1)->click();
        ASSERT_TRUE(inteiro(w->cxbtnConfPedVenda));
        // Confirms the choice; the wizard accepts the step when goNext() is called again, and then
        // puts its usual question, for which the answer is already waiting.
        QTest::mouseClick(w->cxbtnConfPedVenda, Qt::LeftButton);
        boxes.answerYes();
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confirma os dados da Devolução?"_s});
        const int codLanc = w->efetivada().codLanc;
        ASSERT_GT(codLanc, 0);
        EXPECT_EQ(nota(codLanc, "CFOP").toString().trimmed(),
                  QString::fromUtf16(DemoPurchaseReturnCfop));
        // In a return to a supplier the participant's column, COD_CLI, holds the supplier's code.
        EXPECT_EQ(nota(codLanc, "COD_CLI").toInt(), DemoReceiptSupplier);
        // Two counts belong together: this one finds two of product 3, the next one shows that the
        // invoice has no other line, so the lines left unticked did not slip in.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = ?"
                              " AND TRIM(PRODUTO) = '3' AND QTD = 2"_s,
                              {codLanc})
                      .toInt(),
                  1);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s,
                              {codLanc})
                      .toInt(),
                  1);
        EXPECT_DOUBLE_EQ(estoque(3), antes - 2);
        boxes.clear();
        // The last argument asks for the DANFE to be shown, the part of the docked steps that
        // devolveNota() leaves out.
        enviaNFeDevolucao(w, codLanc, true);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(nota(codLanc, "NFE_STATUS").toString().trimmed(), u"0"_s);
        // A QPointer becomes null by itself when the frame is destroyed. The check after the click
        // can thus tell a destroyed frame from one left open without touching freed memory.
        QPointer<QMdiSubWindow> frame = quadro;
        ASSERT_TRUE(inteiro(w->cxbtnEncerrar));
        QTest::mouseClick(w->cxbtnEncerrar, Qt::LeftButton);
        // A window closed with deleteLater() is destroyed when its deferred event is delivered.
        // Sending just those events makes it happen now, so that the two checks below see the
        // final state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull() || !frame->isVisible()) << "an empty frame stayed open";
        EXPECT_EQ(aberta<invoicing::TfrmDevolucaoNF>(), nullptr);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        boxes.clear();
    }

    // The branch's physical (ESTOQUE) or fiscal (EST_FISCAL) balance of the product.
    double estoque(int produto, bool fiscal = false)
    {
        // Branch 1 is fixed in the text, so the van's balance in branch 2 has a query of its own
        // in efetivaCargaProntaEntrega(). The flag picks the column; the two balances move at
        // different moments, as the cancellation step shows.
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
        // The handler below takes the cancellation window from among the visible ones, so windows
        // of earlier steps are closed first.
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
        // The handler runs in the event loop while the menu row is being opened. It captures the
        // fixture to use its typing helper and its boxes.
        QObject::connect(&janelas, &QTimer::timeout, [this, &passos, nf] {
            // The form may be a top-level window or a child inside one, so both are tried on each
            // visible window and the first found is kept.
            nfe::TfrmCancelamentoNFe *cancela = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!cancela && w->isVisible())
                    cancela = qobject_cast<nfe::TfrmCancelamentoNFe *>(w)
                                  ? qobject_cast<nfe::TfrmCancelamentoNFe *>(w)
                                  : w->findChild<nfe::TfrmCancelamentoNFe *>();
            // The list of steps doubles as the mark that the work has begun: once it has an entry,
            // later ticks leave the window alone.
            if (!cancela || !cancela->isVisible() || !passos.isEmpty())
                return;
            passos << cancela->windowTitle();
            tarvo::testing::expectFitsClerkScreens(cancela, u"cancelamento_nfe"_s);
            digita(cancela->edtPesquisa, QString::number(nf));
            digita(cancela->edtSerie, u"1"_s);
            QTest::mouseClick(cancela->btnPesquisar, Qt::LeftButton);
            // The number of rows found is noted as a step of its own. The comparison at the end
            // expects "1", so a search that found nothing or several invoices is told apart from a
            // refused cancellation.
            passos << QString::number(cancela->grdNotas->rowCount());
            digita(cancela->edtJustific, u"PEDIDO EMITIDO EM DUPLICIDADE PELO BALCAO"_s);
            boxes.answerYes();
            // The button is reached by its object name. Its question is answered by the reply put
            // in place on the line above.
            QTest::mouseClick(cancela->findChild<QPushButton *>(u"btnCancelar"_s), Qt::LeftButton);
            passos << u"cancelada"_s;
            cancela->window()->close();
        });
        janelas.start();
        linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s);
        auto *menuNf = aberta<TF_nf>();
        ASSERT_NE(menuNf, nullptr) << said().toStdString();
        linhaModulo(menuNf->menu(), u"Cancela NF"_s);
        // Opening the row may return before the timer has done its work, so the test waits up to
        // 40 times 50 ms, two seconds, letting events run, and leaves the loop as soon as the
        // cancellation is noted.
        for (int i = 0; i < 40 && !passos.contains(u"cancelada"_s); ++i)
            QTest::qWait(50);
        janelas.stop();
        EXPECT_EQ(passos, (QStringList{u":: Cancelamento NFe ::"_s, u"1"_s, u"cancelada"_s}))
            << said().toStdString();
        EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1),
                  u"NF %1 cancelada com sucesso!"_s.arg(nf))
            << said().toStdString();
        // The balances were taken before the order was invoiced, so equality means that the
        // cancellation gave back exactly what the invoice had taken, product by product.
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
            // A row may open its own window or a placeholder of another type, so the new window is
            // recognised by the number of sub-windows growing and is then taken from the end of
            // the list.
            const int antes = int(window->mdiArea()->subWindowList().size());
            linhaModulo(menu->menu(), rotina);
            QCoreApplication::processEvents();
            // Inside the loop this name stands for the widget and hides the fixture's aberta<>().
            // After the loop the name means the function again, and it is used there to look for
            // the document types window.
            QWidget *aberta = window->mdiArea()->subWindowList().size() > antes
                                  ? window->mdiArea()->subWindowList().last()->widget()
                                  : nullptr;
            ASSERT_NE(aberta, nullptr) << rotina.toStdString() << ": " << said().toStdString();
            EXPECT_TRUE(aberta->isVisible()) << rotina.toStdString();
            EXPECT_FALSE(aberta->windowTitle().trimmed().isEmpty()) << rotina.toStdString();
            tarvo::testing::expectFitsClerkScreens(aberta, rotina);
        }
        // One of the two rows must have opened its real window: the loop alone would be content
        // with a placeholder.
        EXPECT_NE(aberta<receivables::TfrmTipoDoctos>(), nullptr);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        // Goes on in the "Titulos a Receber" window that the loop has just opened.
        consultaTituloDigitado();
    }

    // "Titulos a Receber": the demo's title keyed by hand, found by its number, shows its two
    // instalments.
    void consultaTituloDigitado()
    {
        auto *titulos = aberta<receivables::TfrmTitulo>();
        ASSERT_NE(titulos, nullptr) << said().toStdString();
        const QString numero =
            db().scalar(u"SELECT TITULO FROM CR_TITULO WHERE COD_EMP = 1 AND OBS = 'TITULO"
                        " DIGITADO'"_s)
                .toString();
        ASSERT_FALSE(numero.isEmpty());
        // Search by title number, and exactly: with the similarity box on, other titles containing
        // the same digits could come up.
        titulos->rdbTitulo->setChecked(true);
        titulos->ckbPorSemelhanca->setChecked(false);
        digita(titulos->edtTxtPesquisa, numero);
        aciona(titulos, titulos->actPesquisar);
        // A title number can exist under several document types, for example an invoice with the
        // same number. The row wanted is the one whose type in column 1 is DP; -1 stays when there
        // is none.
        int linha = -1;
        for (int r = 0; r < titulos->dbGridMain->rowCount(); ++r)
            if (titulos->dbGridMain->item(r, 1)->text() == u"DP"_s)
                linha = r;
        ASSERT_GE(linha, 0) << said().toStdString();
        // A double click, as the view takes it: on the cell it was pressed on.
        const QPoint celula =
            titulos->dbGridMain->visualItemRect(titulos->dbGridMain->item(linha, 0)).center();
        QTest::mouseClick(titulos->dbGridMain->viewport(), Qt::LeftButton, {}, celula);
        QTest::mouseDClick(titulos->dbGridMain->viewport(), Qt::LeftButton, {}, celula);
        // The double click loads the title into the form: its two instalments and the forecast
        // mark are read there, no longer in the list.
        EXPECT_EQ(titulos->grdParcelas->rowCount(), 2) << said().toStdString();
        EXPECT_TRUE(titulos->rdbPrevisao->isChecked());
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
        // The window's own header dataset. Its state shows that "Novo" really started an
        // insertion; in any other state the fields typed below would belong to no new order.
        db::Dataset &h = form->modulo().adodtsPed_Compra;
        ASSERT_EQ(h.State(), db::DatasetState::Insert) << said().toStdString();
        // The buyer is not typed. He comes from the user who is logged in, and
        // autorizaPedidoCompra() searches for the order under the same buyer.
        EXPECT_EQ(h.FieldByName(u"COD_COMPRADOR"_s).AsInteger(), 1);
        digita(form->dbeCodForn, u"1"_s);
        // Leaving the supplier's code fills in the trade name, which shows that the code was
        // found.
        EXPECT_EQ(form->edtFantasia->text(), u"ALIMENTOS HORIZONTE"_s) << said().toStdString();
        QTest::mouseClick(form->dbePrevEntrega, Qt::LeftButton);
        // The date field has a mask and takes the digits from where the cursor stands. A click may
        // place it in the middle, so Home comes first; the eight digits then read 05/01/2027.
        QTest::keyClick(form->dbePrevEntrega, Qt::Key_Home);
        QTest::keyClicks(form->dbePrevEntrega, u"05012027"_s);
        EXPECT_EQ(form->dbePrevEntrega->text(), u"05/01/2027"_s);
        // Twenty bags of sugar at the product's purchase price.
        QTest::mouseClick(form->btnNovo_Item, Qt::LeftButton);
        digita(form->edtCodProd, u"3"_s);
        digita(form->dbeQtd, u"20"_s);
        // The price comes from the product with four decimals and is not typed. Twenty at 7,10
        // make the 142,00 asserted on the stored order at the end.
        EXPECT_EQ(form->dbeVlr_Unit->text(), u"7,1000"_s) << said().toStdString();
        QTest::mouseClick(form->btnSalvar_Item, Qt::LeftButton);
        ASSERT_EQ(form->modulo().adodtsPed_Compra_Item.RecordCount(), 1) << said().toStdString();
        aciona(form, form->actSalvar);
        // The order just saved has the highest number. The message has to name the same one, and
        // the caller keeps it for the approval and, late in the day, for the receiving lot.
        pedido = db().scalar(u"SELECT MAX(COD_PED) FROM CC_PEDIDO WHERE COD_EMP = 1"_s).toInt();
        EXPECT_EQ(boxes.texts(), QStringList{u"Pedido %1 gerado com sucesso!"_s.arg(pedido)});
        // "A" is the state of an order still open. autorizaPedidoCompra() finds it by that state
        // and leaves it at "P".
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
        // findText() gives -1 when the buyer is not in the list, and the search would then run
        // without him.
        ASSERT_GE(form->cbbComprador->currentIndex(), 0);
        QTest::mouseClick(form->spbPesquisar, Qt::LeftButton);
        // One order waits for approval, the one emitePedidoCompra() has just left open, so this
        // step has to come after it and before other orders by the same buyer.
        ASSERT_EQ(form->disponiveis().RecordCount(), 1) << said().toStdString();
        QTest::mouseClick(form->spbBaixo, Qt::LeftButton);
        ASSERT_EQ(form->paraAprovacao().RecordCount(), 1) << said().toStdString();
        QTest::mouseClick(form->edtSenha, Qt::LeftButton);
        // The approval is signed with the password of the user who is logged in; the label checked
        // above shows that he is the authoriser the window expects.
        QTest::keyClicks(form->edtSenha, password());
        aciona(form, form->actAprovar);
        EXPECT_EQ(boxes.texts(), QStringList{u"Pedido(s) de compras autorizado com sucesso!"_s});
        // Read from the table and not from the window: the approval has to have taken the order
        // from "A" to "P".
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
        // The search fills the model with the candidates. The suggestion is a second act on these
        // rows, so an empty result would leave nothing to suggest.
        QTest::mouseClick(form->btnPesquisar, Qt::LeftButton);
        ASSERT_GT(form->model().rowCount(), 0) << said().toStdString();
        // "Sugestão", "Estoque Mínimo - Real": what each product lacks to its minimum.
        QTabBar *abas = form->paineis->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        ASSERT_EQ(form->paineis->currentIndex(), 1);
        form->cbbSugQtd->setCurrentIndex(4);
        QTest::mouseClick(form->btnAplicarSugestoes, Qt::LeftButton);
        // Collects the products for which the window proposes a quantity above zero. They are then
        // compared with a query written for the test, which asks for the stock below the minimum
        // directly.
        QList<int> sugeridos;
        for (int i = 0; i < form->model().rowCount(); ++i)
            if (form->model().linha(i).qtdCompra > 0)
                sugeridos << form->model().linha(i).codProd;
        // Sorted because the window keeps an order of its own, while the query orders by product
        // code.
        std::sort(sugeridos.begin(), sugeridos.end());
        QList<int> abaixo;
        QSqlQuery q = db().exec(u"SELECT P.COD_PROD FROM CE_PRODUTOS P JOIN CE_ESTOQUEFILIAL E"
                                " ON E.COD_EMP = P.COD_EMP AND E.COD_PROD = P.COD_PROD"
                                " WHERE P.COD_EMP = 1 AND E.COD_FIL = 1 AND E.ESTOQUE < P.EST_MIN"
                                " ORDER BY P.COD_PROD"_s);
        while (q.next())
            abaixo << q.value(0).toInt();
        // At least two products below their minimum are required, or two empty lists would be
        // equal and the check would prove nothing.
        EXPECT_GE(abaixo.size(), 2);
        EXPECT_EQ(sugeridos, abaixo) << said().toStdString();
    }

    // The whole day, step by step; each step stops it when it fails.
    // "Logística" → "Parâmetros": the demo's van-sales parameters in the wizard, every page
    // passing its checks, and "Fechar" leaving them as they were.
    void abreParametrosProntaEntrega()
    {
        // Counts the boarding vehicles. It is asked once against the grid while the wizard is open
        // and again after "Fechar", to show that looking through the pages wrote nothing.
        const auto linhas = [this] {
            return db().scalar(u"SELECT COUNT(*) FROM PE_VEICULOS_EMBARQUE"_s).toInt();
        };
        linhaPrincipal(u"Logística"_s, u"Parâmetros"_s);
        auto *w = aberta<retail::TfrmPEParametros>();
        ASSERT_NE(w, nullptr) << said().toStdString();
        EXPECT_EQ(w->windowTitle(), u":: Parâmetros - Pronta Entrega ::"_s);
        EXPECT_TRUE(w->stepSubtitle(w->pgInicio)
                        .endsWith(u", seja bem vindo a tela de Parâmetros da Pronta Entrega!"_s));
        EXPECT_TRUE(w->cbFilialCD->currentText().startsWith(u"0001-"_s));
        EXPECT_FALSE(w->emb.edtNomeCli->text().isEmpty());
        // The page numbers run on from pgDocumentos to pgAcessos, so the counter serves both as
        // the page expected after a click on the next button and as the suffix of the screen's
        // label. A page whose checks refuse would leave currentId() behind.
        for (int pagina = w->pgDocumentos; pagina <= w->pgAcessos; ++pagina) {
            QTest::mouseClick(w->nextButton(), Qt::LeftButton);
            ASSERT_EQ(w->currentId(), pagina) << said().toStdString();
            tarvo::testing::expectFitsClerkScreens(w, u"dia_parametros_pe_%1"_s.arg(pagina));
        }
        EXPECT_EQ(w->grdVeiculos->rowCount(), linhas());
        // Leaving the wizard puts one question. Its answer has to be in place before the click,
        // and exactly one box is expected.
        boxes.answerYes();
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts().size(), 1) << said().toStdString();
        boxes.clear();
        EXPECT_EQ(aberta<retail::TfrmPEParametros>(), nullptr);
        EXPECT_EQ(linhas(), 1);
    }

    // The evening's van load: "Logística" → "Carregamento", "Novo" for van branch 2, its two
    // demo products read, effected into the centre's order, the van's entry, the trip's delivery
    // load and the boarding invoice.
    void efetivaCargaProntaEntrega()
    {
        boxes.clear();
        linhaPrincipal(u"Logística"_s, u"Carregamento"_s);
        auto *w = aberta<retail::TfrmPECarregamento>();
        ASSERT_NE(w, nullptr) << said().toStdString();
        EXPECT_EQ(w->windowTitle(), u":: Carregamento - Pronta Entrega ::"_s);
        ASSERT_TRUE(w->rdbNovo->isChecked());
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        // Branch 2 is the van. It is found by the code kept with the entry; -1 would mean that the
        // wizard does not offer it.
        const int filial = w->cbxFilial->findData(2);
        ASSERT_GE(filial, 0);
        w->cbxFilial->setCurrentIndex(filial);
        tarvo::testing::expectFitsClerkScreens(w, u"dia_carregamento_pe"_s);
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        ASSERT_EQ(w->currentId(), w->pgConferencia) << said().toStdString();
        // The load has its number when the conference page is reached. From here on this number is
        // the key for the checks on its state and on its invoice.
        const int id = w->carregamento();
        ASSERT_GT(id, 0) << said().toStdString();
        // The product is entered by its code in the bar code field. Each turn adds one row, three
        // of product 1 and two of product 2, the same quantities encerraCargaProntaEntrega() later
        // counts back in.
        for (const auto &[produto, quantidade] : {std::pair{u"1"_s, u"3"_s}, {u"2"_s, u"2"_s}}) {
            w->edtCodBarras->setText(produto);
            w->edtQtd->setText(quantidade);
            w->btnAdicionar->click();
        }
        ASSERT_EQ(w->tblProdutos->rowCount(), 2) << said().toStdString();
        // The stock of product 1 in the van's branch. The sum with COALESCE gives 0 and not NULL
        // when the van has never held the product and there is no row yet.
        const auto naVan = [this] {
            return db()
                .scalar(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL WHERE"
                        " COD_EMP = 1 AND COD_FIL = 2 AND COD_PROD = 1"_s)
                .toDouble();
        };
        // Both balances are taken before the load is effected, so the check can follow three units
        // from one branch to the other.
        const double noCentro = estoque(1);
        const double antesNaVan = naVan();
        boxes.clear();
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        ASSERT_EQ(w->currentId(), w->pgResumo) << said().toStdString();
        boxes.answerYes();
        // This step carries the load out; the ones before it gathered and summed up. The answer to
        // its single question was given on the line above.
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        EXPECT_EQ(w->currentId(), w->pgEfetivar);
        EXPECT_EQ(boxes.texts().size(), 1) << said().toStdString();
        EXPECT_EQ(db().scalar(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s, {id})
                      .toString(),
                  u"T"_s);
        // What leaves the centre arrives in the van: minus 3 here and plus 3 on the next line.
        // Either check alone would also pass if goods were lost or made on the way.
        EXPECT_DOUBLE_EQ(estoque(1), noCentro - 3);
        EXPECT_DOUBLE_EQ(naVan(), antesNaVan + 3);
        // The load's document is joined by company, branch and entry, and branch 1 is asked for:
        // the boarding invoice is issued by the centre and not by the van.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC L JOIN PE_CARREGTO_NFE N ON"
                              " N.COD_EMP = L.COD_EMP AND N.COD_DIV = L.COD_DIV AND"
                              " N.COD_LANC = L.COD_LANC WHERE N.ID_CARREGTO = ? AND"
                              " L.COD_DIV = 1"_s,
                              {id})
                      .toInt(),
                  1);
        w->close();
    }

    // "Comercial" → "Vendas" → "Capturar Movimento": the demo register's day file (one sale of
    // two units of the first product, paid in money) captured into the head office; a second
    // capture of the same file writes nothing and logs the sale as a duplicate.
    void capturaMovimentoCaixa()
    {
        const int caixa = db().scalar(u"SELECT MIN(COD_CAIXA) FROM PV_CAIXAS WHERE COD_EMP = 1"_s)
                              .toInt();
        const int produto =
            db().scalar(u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = 1"_s).toInt();
        ASSERT_GT(caixa, 0);
        // Writes a value at a column counted from 1, first padding the line with blanks up to the
        // end of the field. On "VDA" with position 5 and "901" the line must be 5-1+3 = 7 bytes
        // long, so four blanks are added and the result is "VDA 901". Later positions may come in
        // any order.
        const auto campo = [](QByteArray &linha, int pos, const QByteArray &valor) {
            if (linha.size() < pos - 1 + valor.size())
                linha.append(QByteArray(pos - 1 + valor.size() - linha.size(), ' '));
            linha.replace(pos - 1, valor.size(), valor);
        };
        // The sale is dated by the server's clock and written as dd/MM/yyyy with its hour after
        // it.
        const QByteArray dia = db().serverDateTime().toString(u"dd/MM/yyyy"_s).toLatin1();
        QByteArray vda("VDA");
        for (const auto &[pos, valor] :
             {std::pair{5, QByteArray("901")}, {16, "1"}, {18, "20,00"}, {103, dia + " 10:15:00"},
              {125, "0"}, {136, "0"}, {237, "CAIXA DEMO"}, {278, QByteArray::number(caixa)}})
            campo(vda, pos, valor);
        // The item carries the same 901 at column 5 as the sale. Two units at 10,00 make the 20,00
        // that the sale's line states, so the two records agree.
        QByteArray mov("MOV");
        for (const auto &[pos, valor] :
             {std::pair{5, QByteArray("901")}, {16, "1"}, {38, QByteArray::number(produto)},
              {49, "2,000"}, {66, "10,00"}, {99, "1"}, {101, "4,00"}, {152, "UN"},
              {156, "18,00"}})
            campo(mov, pos, valor);
        const QString arquivo = homePath(u"PDV/MOVTO01.TXT"_s);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(vda + "\r\n" + mov + "\r\n");
        // Closed before the capture, so that the file is complete on disk when the window reads
        // it.
        f.close();

        auto *w = abreRotina<commercial::TF_vendas, retail::TfrmCapMovPDV>(
            [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); }, u"Capturar Movimento"_s,
            u"dia_captura_pdv"_s);
        ASSERT_NE(w, nullptr) << said().toStdString();
        EXPECT_TRUE(w->cbFilial->currentText().startsWith(u"001-"_s));
        w->edtArquivo->setText(arquivo);
        // The order keeps the sale's number and the register's code joined by a hyphen, 901-1 for
        // register 1. That text is what makes the second capture recognisable as a repetition.
        const QString identidade = u"901-%1"_s.arg(caixa);
        // The same file goes through twice. Both runs end with the same message, as a repeated
        // sale is not an error of the capture; the order's count and the log below tell them
        // apart. Index 1 is the second box, after the question.
        for (int vez = 0; vez < 2; ++vez) {
            boxes.clear();
            boxes.answerYes();
            QTest::mouseClick(w->btnCapturar, Qt::LeftButton);
            EXPECT_EQ(boxes.texts().value(1), u"Captura efetuada com sucesso !"_s)
                << said().toStdString();
        }
        boxes.clear();
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = 1 AND "
                              "NUMVENPDV = ?"_s,
                              {identidade})
                      .toInt(),
                  1);
        // Compared whole and not by a part of it: the log has to hold this one line and nothing
        // else.
        EXPECT_EQ(w->memLog->toPlainText(),
                  identidade + u": Existe na data venda com o mesmo num.controle. Captura desta "
                               "venda cancelada"_s);
        w->close();
    }

    // Runs the steps in the order a day has them, and the order carries data: each invoice expects
    // its place in the numbering, later steps work on documents of earlier ones, and the month's
    // totals count exactly what was authorised before. A new step that issues an order or invoice
    // shifts the numbers of those after it.
    void trabalhaODia()
    {
        // Shows the main window by its own start-up method, which has to succeed before any menu
        // row is clicked.
        ASSERT_TRUE(window->FormShow()) << said().toStdString();
        // Makes sure that the program under test is on the same database engine as the rest of the
        // test run, and not on another one named in its settings.
        ASSERT_EQ(db().engine(), tarvo::testing::TestDatabase::engine());
        window->resize(1366, 768);
        window->show();
        // Typed keys go to the widget with the focus, and a widget gets the focus when its window
        // is active. The wait makes the activation a fact before the first key is sent.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        // The steps hand results back through reference parameters because gtest's ASSERT needs
        // functions that return void. The zeros are what a step that failed early leaves behind.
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
        // One instalment, hence one line. The next call reads a single due date, so this has to
        // hold before it.
        ASSERT_EQ(linhasDigitaveis.size(), 1);
        confereLinhaDigitavel(nf, linhasDigitaveis.first());
        QString remessa;
        geraRemessa(nf, remessa);
        if (HasFatalFailure())
            return;
        // Needs the file of the step before and the window it left open, so nothing may come
        // between the two.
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
        // The invoice took two of product 1 from the fiscal stock. Seen first, this gives the
        // later equality with the old balance a meaning: something was taken and came back.
        EXPECT_DOUBLE_EQ(estoque(1, true), fiscalAntes.first().second - 2);
        // Taken after the invoice and not before the order, because the cancellation is to leave
        // the physical stock as the billed order made it.
        const double fisicoVendido = estoque(1);
        cancelaNota(nf3, fiscalAntes);
        if (HasFatalFailure())
            return;
        EXPECT_DOUBLE_EQ(estoque(1), fisicoVendido);
        // The letter goes to the morning's invoice, which is authorised and not cancelled.
        cartaCorrecao(lanc, nf);
        if (HasFatalFailure())
            return;
        // Kept beyond the approval: recebeLoteCodeBar() receives this same purchase order at the
        // end of the day.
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
        int lancManual = 0;
        digitaNotaManual(lanc, lancManual);
        if (HasFatalFailure())
            return;
        int nfManual = 0;
        emiteNotaManual(lancManual, nfManual);
        if (HasFatalFailure())
            return;
        // Receives the supplier's document that devolveCompra() sends back in part and that the
        // fiscal books list among the entries, so both have to come later.
        recebeNotaFornecedor(programa(), boxes);
        if (HasFatalFailure())
            return;
        digitaMovimentoEstoque();
        if (HasFatalFailure())
            return;
        contaEstoque();
        if (HasFatalFailure())
            return;
        devolveCompra();
        if (HasFatalFailure())
            return;
        // Van sales: the parameters wizard from its menu row.
        abreParametrosProntaEntrega();
        if (HasFatalFailure())
            return;
        // Retail: the demo register's day captured from its movement file.
        capturaMovimentoCaixa();
        if (HasFatalFailure())
            return;
        // Last: the return takes the branch's next invoice number.
        devolveNota(nf2);
        if (HasFatalFailure())
            return;
        // The morning's invoice and the one settled in cash go on the load. The cancelled one and
        // the one keyed by hand are not handed over, and the total expected in fechaOMes() is that
        // of these two.
        fechaOMes({nf, nf2});
        if (HasFatalFailure())
            return;
        // The order has to arrive before inativaSuspensaoSap(), which looks for it among the
        // orders left out of the integration.
        capturaPedidoPda();
        // After the month's books: the evening's van load.
        efetivaCargaProntaEntrega();
        if (HasFatalFailure())
            return;
        // Closes the load that the step above effected; without it there would be no load in the
        // state it looks for.
        encerraCargaProntaEntrega();
        if (HasFatalFailure())
            return;
        recebeLoteCodeBar(pedidoCompra);
        // Retail, at closing time: the demo register's data file for the next day.
        geraArquivoCaixa();
        if (HasFatalFailure())
            return;
        // The SAP integration resumes, leaving out the handheld order that came in meanwhile.
        inativaSuspensaoSap();
        if (HasFatalFailure())
            return;
        // Expedition: an order keyed for tomorrow's delivery, loaded on the evening's batch.
        boxes.clear();
        // Windows and date prompts of the steps before may have taken the activation away. It is
        // restored here because the next step types into fields.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        int aberto = 0;
        // By this time orders have also come from the register's file, the handheld and the van,
        // so the expected number is read from the table and not counted from the start of the day.
        digitaESalvaPedido(aberto, db().scalar(u"SELECT MAX(COD_PED) + 1 FROM PV_PEDIDO WHERE COD_EMP = 1"_s).toInt());
        if (HasFatalFailure())
            return;
        confereCarregamentoAberto(aberto);
        if (HasFatalFailure())
            return;
        // The warehouse's last unloading of the day: the demo lot conferred and finished.
        confereDescargaCodeBar();
        if (HasFatalFailure())
            return;
        // Closing time: the day's sales report and ABC curve.
        imprimeRelatoriosDoDia();
        if (HasFatalFailure())
            return;
        // The sales manager prints the day's commissions of the morning's seller.
        imprimeComissoesDoDia();
        if (HasFatalFailure())
            return;
        // The administrator looks at the users and the companies.
        revisaUsuariosEEmpresas();
        if (HasFatalFailure())
            return;
        // The warehouse looks its storage units up before closing.
        consultaUnidadesCodeBar();
        if (HasFatalFailure())
            return;
        // The payables clerk looks at the power bill and starts the next title.
        abreTitulosPagar();
        if (HasFatalFailure())
            return;
        // The payables clerk pays the cleaning supplier's first title in cash.
        pagaTituloEmDinheiro();
        if (HasFatalFailure())
            return;
        // The administrator looks at the system parameters and the commercial message.
        revisaParametros();
        if (HasFatalFailure())
            return;
        // The factory looks the open production order up.
        abreOrdemProducaoDemo();
        if (HasFatalFailure())
            return;
        // The sales manager charts the morning order's seller by hour of keying.
        mostraProdutividadeDoDia();
        if (HasFatalFailure())
            return;
        // Sales management reads a salesperson's allowance statement.
        consultaExtratoVerba();
        if (HasFatalFailure())
            return;
        // The sales desk prints the morning customer's sheet on the text printer.
        imprimeFichaDoCliente();
        if (HasFatalFailure())
            return;
        // The fiscal clerk looks at the master registers of the main tree.
        revisaCadastrosBasicos();
        if (HasFatalFailure())
            return;
        // The buyer registers a new supplier with its contact, then keys its purchase order.
        cadastraFornecedorEPedeCompra();
        if (HasFatalFailure())
            return;
        // Sales management looks at the first seller's additional price list.
        revisaVendedores();
        if (HasFatalFailure())
            return;
        // Last: the outside sales-force system's file of two orders.
        capturaArquivoForcaVendas();
        if (HasFatalFailure())
            return;
        // Finance: the demo seller's commissions on today's settlements printed and marked paid.
        quitaComissoesDoDia();
    }

    // "Cadastros" → "CFO", "Cidades", "Estados", "Atividades", "Bancos": each register opens
    // from its row on the demo company's rows and fits the clerk's screen.
    template <class W> void abreCadastro(const QString &rotina, bool comLinhas)
    {
        // The members used here are compiled for every window type given to the template, so each
        // of them needs a dataset named registros, even where comLinhas is false and its count is
        // not looked at.
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        linhaPrincipal(u"Cadastros"_s, rotina);
        auto *w = aberta<W>();
        ASSERT_NE(w, nullptr) << rotina.toStdString() << " " << said().toStdString();
        // False for the registers whose rows are not asserted: for those it is enough that the
        // window opens, fits and raises no message.
        if (comLinhas) {
            EXPECT_GT(w->registros.RecordCount(), 0) << rotina.toStdString();
        }
        tarvo::testing::expectFitsClerkScreens(w, u"dia_"_s + QLatin1String(w->metaObject()->className()));
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        w->close();
    }
    // One register after the other, each closed before the next. The failure is looked at after
    // each call, because an ASSERT inside the template ends just that call.
    void revisaCadastrosBasicos()
    {
        abreCadastro<admin::ui::TfrmCFO>(u"CFO"_s, true);
        if (HasFatalFailure())
            return;
        abreCadastro<admin::ui::TfrmCidades>(u"Cidades"_s, true);
        if (HasFatalFailure())
            return;
        abreCadastro<admin::ui::TfrmEstados>(u"Estados"_s, true);
        if (HasFatalFailure())
            return;
        abreCadastro<admin::ui::TfrmAtividades>(u"Atividades"_s, false);
        if (HasFatalFailure())
            return;
        abreCadastro<admin::ui::TfrmBancos>(u"Bancos"_s, false);
    }

    // "Cadastros" → "Fornecedores": a new supplier keyed with its sales contact; then
    // "Compras" → "Emissão do Pedido": ten bags of sugar from it.
    void cadastraFornecedorEPedeCompra()
    {
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        linhaPrincipal(u"Cadastros"_s, u"Fornecedores"_s);
        auto *w = aberta<admin::ui::TfrmFornecedores>();
        ASSERT_NE(w, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(w, u"dia_fornecedores"_s);
        aciona(w, w->actNovo);
        // Shows that "Novo" has opened a new record. The keys below would otherwise go into the
        // supplier on which the window happened to stand.
        ASSERT_EQ(w->registros.State(), db::DatasetState::Insert) << said().toStdString();
        // Typed in small letters on purpose: the trade name is later read back in capitals in the
        // purchase order and the contact as CARLA in its table.
        QTest::keyClicks(w->dbrazao, u"doces vale verde ficticia ltda"_s);
        QTest::keyClicks(w->dbfantasia, u"doces vale verde"_s);
        QTest::keyClicks(w->dbcnpj, u"23456789000195"_s);
        QTest::keyClicks(w->dbie, u"110042490114"_s);
        QTest::keyClicks(w->dbendereco, u"rua do acucar demo"_s);
        // Hides the fixture's helper of the same name within this method and chooses by index
        // instead of by text. activated() is emitted by hand, since changing the index from code
        // does not send it.
        const auto escolhe = [](QComboBox *c, int indice) {
            c->setCurrentIndex(indice);
            Q_EMIT c->activated(indice);
        };
        // A city of São Paulo, whose registration the supplier's is.
        int cidadeSP = -1;
        // Takes the first city whose entry ends in " - SP" and stops there, as the loop's
        // condition asks for the index to be still negative.
        for (int i = 0; i < w->dblkuCid->count() && cidadeSP < 0; ++i)
            if (w->dblkuCid->itemText(i).endsWith(u" - SP"_s))
                cidadeSP = i;
        ASSERT_GE(cidadeSP, 0);
        escolhe(w->dblkuCid, cidadeSP);
        escolhe(w->dblkuCpg, w->dblkuCpg->findText(u"30 DIAS DEMO"_s));
        // The contacts stand on the commercial page, and the page is brought to the front before
        // the grid's button is clicked.
        w->pgcDetalhe->setCurrentWidget(w->tbsComercial);
        QTest::mouseClick(w->btnAdicionar, Qt::LeftButton);
        // The new row is filled through its items, name in column 0 and telephone in column 1. The
        // payment condition in column 3 is a combo placed in the cell, so it is reached as a cell
        // widget.
        w->wwdbgdFornecedorVendedor->setItem(0, 0, new QTableWidgetItem(u"carla"_s));
        w->wwdbgdFornecedorVendedor->setItem(0, 1, new QTableWidgetItem(u"1140040000"_s));
        auto *cpg = qobject_cast<QComboBox *>(w->wwdbgdFornecedorVendedor->cellWidget(0, 3));
        ASSERT_NE(cpg, nullptr);
        cpg->setCurrentIndex(cpg->findText(u"30 DIAS DEMO"_s));
        tarvo::testing::expectFitsClerkScreens(w, u"dia_fornecedores_comercial"_s);
        aciona(w, w->actSalvar);
        ASSERT_EQ(w->statusText(), u"Gravado"_s) << said().toStdString();
        // The code is given by the saving and not typed, so it is read from the dataset
        // afterwards. It then ties the contact and the purchase order to the new supplier.
        const int fornecedor = w->registros.FieldByName(u"COD_FORN"_s).AsInteger();
        EXPECT_EQ(db().scalar(u"SELECT NOME FROM TFORNECEDOR_CONTATO WHERE COD_EMP = 1 AND"
                              " COD_FORN = ?"_s,
                              {fornecedor})
                      .toString(),
                  u"CARLA"_s);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        w->close();
        auto *form = abreRotina<purchasing::Tf_compras, purchasing::TfrmPed_Compra>(
            [&] { cabecalhoPrincipal(u"Compras"_s); }, u"Emissão do Pedido"_s,
            u"pedido_compra_novo_fornecedor"_s);
        ASSERT_NE(form, nullptr);
        aciona(form, form->actNovo);
        digita(form->dbeCodForn, QString::number(fornecedor));
        // The purchase order window finds a supplier that did not exist when the day began, so it
        // reads the register and not a list from before.
        EXPECT_EQ(form->edtFantasia->text(), u"DOCES VALE VERDE"_s) << said().toStdString();
        QTest::mouseClick(form->dbePrevEntrega, Qt::LeftButton);
        QTest::keyClick(form->dbePrevEntrega, Qt::Key_Home);
        QTest::keyClicks(form->dbePrevEntrega, u"08012027"_s);
        QTest::mouseClick(form->btnNovo_Item, Qt::LeftButton);
        digita(form->edtCodProd, u"3"_s);
        digita(form->dbeQtd, u"10"_s);
        QTest::mouseClick(form->btnSalvar_Item, Qt::LeftButton);
        ASSERT_EQ(form->modulo().adodtsPed_Compra_Item.RecordCount(), 1) << said().toStdString();
        boxes.clear();
        aciona(form, form->actSalvar);
        const int pedido =
            db().scalar(u"SELECT MAX(COD_PED) FROM CC_PEDIDO WHERE COD_EMP = 1"_s).toInt();
        EXPECT_EQ(boxes.texts(), QStringList{u"Pedido %1 gerado com sucesso!"_s.arg(pedido)});
        // The order is stored under the code of the new supplier, which closes the circle from the
        // register to the purchase.
        EXPECT_EQ(db().scalar(u"SELECT COD_FORN FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {pedido})
                      .toInt(),
                  fornecedor);
        fechaJanelas();
    }

    // "Comercial" → "Vendas" → "Vendedores": the first seller with its extra list, every page
    // fitting the clerk's screen; nothing changed.
    void revisaVendedores()
    {
        const auto menuVendas = [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); };
        auto *w = abreRotina<commercial::TF_vendas, admin::ui::TfrmVendedores>(
            menuVendas, u"Vendedores"_s, u"dia_vendedores"_s);
        ASSERT_NE(w, nullptr);
        // Places the register on the seller with the lowest code, the first one, whatever order
        // the list is in.
        ASSERT_TRUE(w->registros.Locate(
            u"COD_VEND"_s,
            db().scalar(u"SELECT MIN(COD_VEND) FROM VD_VENDEDOR WHERE COD_EMP = 1"_s)));
        EXPECT_EQ(w->grdListas->rowCount(), 1);
        // The pages are looked at while altering, when the editing controls are on them, and
        // "Cancelar" below gives the record up again.
        aciona(w, w->actAlterar);
        for (int i = 0; i < w->pgcVendedor->count(); ++i) {
            w->pgcVendedor->setCurrentIndex(i);
            tarvo::testing::expectFitsClerkScreens(w, u"dia_vendedores_%1"_s.arg(i));
        }
        aciona(w, w->actCancelar);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        fechaJanelas();
    }

    // "Varejo" → "ZodeZev" → "Conf.Carregto. - Pedidos em Aberto": the open order put on an open
    // batch of the demo route and truck; its first product read by its bar code is one box of
    // the item.
    void confereCarregamentoAberto(int pedido)
    {
        // The order window closed first, as the billing does: it keeps its edit open.
        if (auto *lista = aberta<sales::TF_orcamentos>(); lista && lista->Pedido()) {
            // The order's window is closed by its parent, the frame that holds it, and the
            // deferred deletion is carried out at once so that the edit is really over before the
            // order is changed by SQL below.
            lista->Pedido()->parentWidget()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_GT(pedido, 0);
        // The next free batch number over the whole table, 1 when it is empty.
        const int lote = db().scalar(u"SELECT COALESCE(MAX(COD_LOTE), 0) + 1 FROM VD_LOTE_CADPED"_s).toInt();
        // The batch is written straight into the tables, as this step is about checking a load and
        // not about composing it. Itinerary and vehicle are the lowest codes the demo has;
        // DemoCompany is bound four times, once for each company in the text.
        db().exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, DATA, SITUACAO)"
                  " SELECT ?, ?, (SELECT MIN(ITNCOD) FROM LG_ITINERARIO WHERE COD_EMP = ?),"
                  " (SELECT MIN(COD_VEI) FROM LG_VEICULO WHERE COD_EMP = ?), ?, '0'"_s,
                  {DemoCompany, lote, DemoCompany, DemoCompany, QDate::currentDate()});
        // Puts the order on the batch as its first delivery. The window finds the order through
        // this number.
        db().exec(u"UPDATE PV_PEDIDO SET COD_LOTE = ?, SEQ_ENTREGA = 1 WHERE COD_EMP = ? AND COD_PED = ?"_s,
                  {lote, DemoCompany, pedido});
        linhaPrincipal(u"Varejo"_s, u"ZodeZev"_s);
        auto *menu = aberta<barcode::TfrmMnuCodeBar>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Conf.Carregto. - Pedidos em Aberto"_s);
        auto *conf = aberta<barcode::TfrmCodeBarConfCarAbe>();
        ASSERT_NE(conf, nullptr) << said().toStdString();
        digita(conf->edtLote, QString::number(lote));
        // Enter in the batch field loads it: one order and its three products have to appear.
        QTest::keyClick(conf->edtLote, Qt::Key_Return);
        ASSERT_EQ(conf->grdPedidos->rowCount(), 1) << said().toStdString();
        ASSERT_EQ(conf->grdProdutos->rowCount(), 3) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(conf, u"dia_conferencia_carregamento"_s);
        QSqlQuery produto = db().exec(u"SELECT P.PROCODBAR, COALESCE(P.FATOR, 0), P.FATORUN FROM CE_PRODUTOS P"
                                      " WHERE P.COD_EMP = ? AND P.COD_PROD = 1"_s,
                                      {DemoCompany});
        ASSERT_TRUE(produto.next());
        // What one reading of the bar code stands for: a box, when the product has a factor above
        // zero and a unit for it, and otherwise a single unit. A factor of 6 with its unit filled
        // in gives 6; the same factor with a blank unit gives 1.
        const double lida = produto.value(1).toDouble() > 0 && !produto.value(2).toString().trimmed().isEmpty()
                                ? produto.value(1).toDouble()
                                : 1.0;
        const QString barras = produto.value(0).toString().trimmed();
        produto.finish(); // an open read would keep its snapshot of the tables
        digita(conf->edtLeitura, barras);
        QTest::keyClick(conf->edtLeitura, Qt::Key_Return);
        // A code that is not recognised or does not belong to the load would show up as a message,
        // so none may have come.
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_DOUBLE_EQ(db().scalar(u"SELECT QTDCONF_FAT FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                                     " AND ITEM = 1"_s,
                                     {DemoCompany, pedido})
                             .toDouble(),
                         lida);
        // The reading also leaves a volume with the name of the routine that made it, here box 1
        // of item 1.
        EXPECT_EQ(db().scalar(u"SELECT ROTINA FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ?"
                              " AND ITEM = 1 AND NUM_CAIXA = 1"_s,
                              {DemoCompany, pedido})
                      .toString(),
                  u"EXPEDICAO - CONF. CARREGAMENTO EM ABERTO"_s);
        conf->close();
    }

    // "Comercial" → "Vendas" → "Gerar Arq.Produtos": the demo register's data file written into
    // its folder with its products, its withdrawal rule and its two operators.
    void geraArquivoCaixa()
    {
        auto *w = abreRotina<commercial::TF_vendas, retail::TfrmGerArqTxt>(
            [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); }, u"Gerar Arq.Produtos"_s,
            u"dia_gera_arquivo_pdv"_s);
        ASSERT_NE(w, nullptr) << said().toStdString();
        boxes.clear();
        // The click writes the file and answers with a box. The earlier boxes were cleared, so
        // index 0 is the first one of this run.
        QTest::mouseClick(w->btnGer, Qt::LeftButton);
        EXPECT_EQ(boxes.texts().value(0), u"Arquivo gerado com sucesso !"_s) << said().toStdString();
        boxes.clear();
        QFile f(homePath(u"PDV/PRODUTOS.TXT"_s));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Split at line feeds alone. A carriage return may stay at the end of a line, which does
        // not matter, as the lines are recognised by their beginnings.
        const QList<QByteArray> linhas = f.readAll().split('\n');
        // Counts the lines that begin with a record type. The blank belongs to the prefix, so a
        // type whose name merely starts with the same three letters is not counted.
        const auto quantas = [&](const char *prefixo) {
            return std::count_if(linhas.cbegin(), linhas.cend(),
                                 [&](const QByteArray &l) { return l.startsWith(prefixo); });
        };
        EXPECT_GT(quantas("PRO "), 0);
        EXPECT_EQ(quantas("SAN "), 1);
        EXPECT_EQ(quantas("USU "), 2);
        EXPECT_EQ(quantas("CAI "), 1);
        w->close();
    }

    // "Logística" → "Encerramento": the van comes back with all it took; the count goes back to
    // the centre but one unit, which stays in the van for the next load.
    void encerraCargaProntaEntrega()
    {
        boxes.clear();
        // The load still out is the highest numbered one in state "T", the state in which
        // efetivaCargaProntaEntrega() left it.
        const int id =
            db().scalar(u"SELECT MAX(ID_CARREGTO) FROM PE_CARREGAMENTO WHERE STATUS = 'T'"_s)
                .toInt();
        ASSERT_GT(id, 0);
        linhaPrincipal(u"Logística"_s, u"Encerramento"_s);
        auto *w = aberta<retail::TfrmPEEncerramento>();
        ASSERT_NE(w, nullptr) << said().toStdString();
        EXPECT_EQ(w->windowTitle(), u":: Encerramento - Pronta Entrega ::"_s);
        ASSERT_GE(w->tblCarregamentos->rowCount(), 1);
        // The last row is chosen, and the number the wizard then reports has to be the load found
        // in the table.
        w->tblCarregamentos->selectRow(w->tblCarregamentos->rowCount() - 1);
        tarvo::testing::expectFitsClerkScreens(w, u"dia_encerramento_pe"_s);
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        ASSERT_EQ(w->carregamento(), id);
        // The same quantities that went out come back, 3 and 2, so the conference shows no
        // difference.
        for (const auto &[produto, quantidade] : {std::pair{u"1"_s, u"3"_s}, {u"2"_s, u"2"_s}}) {
            w->edtCodProd->setText(produto);
            w->edtQtd->setText(quantidade);
            w->btnAdicionar->click();
        }
        ASSERT_EQ(w->tblConferencia->rowCount(), 2) << said().toStdString();
        // Of the three units of the first product two go back to the centre and one stays in the
        // van: 2 + 1 = 3, the quantity counted.
        w->tblConferencia->item(0, 5)->setText(u"2"_s);
        w->tblConferencia->item(0, 6)->setText(u"1"_s);
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        boxes.answerYes();
        // The next load's date prompt, answered with the today it proposes.
        QTimer dataNova;
        dataNova.setInterval(20);
        // The prompt is recognised by its object name and its OK button is pressed. Other modal
        // windows are left alone.
        QObject::connect(&dataNova, &QTimer::timeout, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && modal->objectName() == u"TfrmPEDataCarregto"_s)
                modal->findChild<QPushButton *>(u"cxbtnOKData"_s)->click();
        });
        dataNova.start();
        // The load is closed inside this call, with the question answered from the reply in place
        // and the date prompt by the timer, so both have to be ready before it.
        ASSERT_TRUE(w->goNext()) << said().toStdString();
        dataNova.stop();
        EXPECT_EQ(db().scalar(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s, {id})
                      .toString(),
                  u"F"_s)
            << said().toStdString();
        // What stayed in the van is carried by a new load that names the closed one as its origin;
        // there has to be exactly one.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PE_CARREGAMENTO WHERE"
                              " ID_CARREGTO_ORIGINAL = ?"_s,
                              {id})
                      .toInt(),
                  1);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PE_CARREGTO_NFE WHERE ID_CARREGTO = ? AND"
                              " TIPO_ER = 'R'"_s,
                              {id})
                      .toInt(),
                  1);
        w->close();
    }

    // The month's end: the books, then the tax files.
    void fechaOMes(const QList<int> &autorizadas)
    {
        // The number of the load, filled in by the composition and used by the manifest and the
        // receiving. A zero would mean that it was not composed.
        int romId = 0;
        compoeCarga(autorizadas, u"368,36"_s, romId); // two invoices of 184,18
        if (HasFatalFailure())
            return;
        // The same total once more, now with a decimal point, as a number in an XML document has
        // it; the composition above was given it with a comma, as the screen shows it.
        manifestaCarga(romId, int(autorizadas.size()), u"368.36"_s);
        if (HasFatalFailure())
            return;
        recebeCarga(romId);
        if (HasFatalFailure())
            return;
        // The books are compared by invoice number as text: the authorised invoices among the
        // exits, the supplier's document 4521 among the entries.
        QStringList saidas;
        for (int nf : autorizadas)
            saidas << QString::number(nf);
        livrosFiscais(saidas, {u"4521"_s});
        if (HasFatalFailure())
            return;
        // The processing comes before the files that are generated after it, as it prepares the
        // month they report.
        processaSped();
        if (HasFatalFailure())
            return;
        geraSpedFiscal();
        if (HasFatalFailure())
            return;
        geraEfdContribuicoes();
        if (HasFatalFailure())
            return;
        geraSintegra();
    }

    // "Força de Vendas" → "Captura": the order demo handheld 01 left at the handheld web
    // service (the fake one of the handheld tests) captured by the monitor as a sales order.
    void capturaPedidoPda()
    {
        salesforce::testing::FakeWebServicePda servico;
        QFile xml(QStringLiteral(TARVO_TEST_DATA "/dia_pedido_pda.xml"));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        // The order's file is laid in the folder of user VEND01 at the fake service, where the
        // capture will look for handheld 01.
        servico.poeArquivo(u"VEND01"_s, u"XMLPED_DEMO1.XML"_s, xml.readAll());
        // The installation's service address: the fake's.
        db().exec(u"UPDATE PDAS_CONFIG SET URL_WEBService1 = ? WHERE COD_EMP = ?"_s,
                  {servico.url(), DemoCompany});
        // A window that should not come (the enabling wizard) is recorded and closed.
        QStringList inesperadas;
        QTimer modais;
        modais.setInterval(50);
        QObject::connect(&modais, &QTimer::timeout, [&inesperadas] {
            QWidget *modal = QApplication::activeModalWidget();
            // Either of these windows means that the capture went wrong. They are noted and
            // closed, as left open they would keep the test waiting; the list has to be empty
            // after the capture.
            if (qobject_cast<salesforce::TfrmHabAFV *>(modal) ||
                qobject_cast<salesforce::TfrmErroCapturaPed *>(modal)) {
                inesperadas << modal->objectName();
                modal->close();
            }
        });
        modais.start();
        linhaPrincipal(u"Força de Vendas"_s, u"Captura"_s);
        auto *monitor = aberta<salesforce::TfrmMonitorCaptura>();
        ASSERT_NE(monitor, nullptr) << said().toStdString() << inesperadas.join(u' ').toStdString();
        const int pda = monitor->cbbPda->findText(u"01 - PDA DEMO 01"_s);
        // Greater than zero, because the entry for this handheld is not the first of the list; -1
        // for an absent one is refused by the same check.
        ASSERT_GT(pda, 0) << monitor->cbbPda->count();
        monitor->cbbPda->setCurrentIndex(pda);
        monitor->cbbTipo->setCurrentIndex(monitor->cbbTipo->findText(u"Pedidos"_s));
        EXPECT_EQ(monitor->dblckFilial->currentData().toInt(), 1);
        boxes.clear();
        boxes.answerYes();
        QTest::mouseClick(monitor->btnCapturar, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The capture is over when the click returns and the events have run, so the watch for
        // unexpected windows can end here.
        modais.stop();
        const QString log = monitor->RichEdit1->toPlainText();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confirma captura?"_s});
        EXPECT_TRUE(inesperadas.isEmpty()) << inesperadas.join(u' ').toStdString();
        EXPECT_FALSE(monitor->ultimoResultado.erro) << log.toStdString();
        EXPECT_TRUE(log.contains(u"Arquivo \"XMLPED_DEMO1.XML\" capturado com sucesso."_s))
            << log.toStdString();
        // The service still holds the file, but under the ending .CAP in place of .XML: that is
        // the mark that it was captured.
        EXPECT_EQ(servico.arquivos(u"VEND01"_s), QStringList{u"XMLPED_DEMO1.CAP"_s});
        // The sales order of seller 2, handheld 01's, with the two items and their value.
        QSqlQuery pedido = db().exec(
            u"SELECT COD_PED, COD_CLI, COD_VEND, COD_PAGTO, COD_DIV, VR_PEDIDO FROM PV_PEDIDO"
            " WHERE COD_EMP = ? AND ID_PDA = '01' AND COD_PEDIDO_PDA = 9001"_s,
            {DemoCompany});
        ASSERT_TRUE(pedido.next()) << log.toStdString();
        EXPECT_EQ(pedido.value(1).toInt(), 2);
        EXPECT_EQ(pedido.value(2).toInt(), 2);
        EXPECT_EQ(pedido.value(3).toInt(), 1);
        EXPECT_EQ(pedido.value(4).toInt(), 1);
        // Two at 9,80 and one at 16,50 make 36,10, the value the stored order must have.
        EXPECT_DOUBLE_EQ(pedido.value(5).toDouble(), 36.10);
        const int numero = pedido.value(0).toInt();
        // The same handheld number must not have produced a second order.
        EXPECT_FALSE(pedido.next());
        QStringList itens;
        QSqlQuery q = db().exec(u"SELECT COD_PROD, QTD, VR_UNIT FROM PV_PED_ITEM WHERE COD_EMP = ?"
                                " AND COD_PED = ? ORDER BY ITEM"_s,
                                {DemoCompany, numero});
        // Each item becomes "product|quantity|price" in the order's sequence, so the comparison
        // below covers number, order and content at once. The numbers print without trailing
        // zeros: 9,80 reads 9.8.
        while (q.next())
            itens << u"%1|%2|%3"_s.arg(q.value(0).toString().trimmed())
                         .arg(q.value(1).toDouble())
                         .arg(q.value(2).toDouble());
        EXPECT_EQ(itens, (QStringList{u"3|2|9.8"_s, u"4|1|16.5"_s}));
        tarvo::testing::expectFitsClerkScreens(monitor, u"dia_monitor_captura"_s);
        monitor->close();
    }

    // "Varejo" → "ZodeZev" → "Operação": the approved purchase order composed into a receiving
    // lot with the supplier's invoice; then the demo lot's counted item labelled by hand and
    // printed, the first print entering the goods into the head office's stock.
    void recebeLoteCodeBar(int pedidoCompra)
    {
        boxes.clear();
        // The van closing's date dialog leaves no active window behind it.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        linhaPrincipal(u"Varejo"_s, u"ZodeZev"_s);
        auto *menu = aberta<barcode::TfrmMnuCodeBar>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Operação"_s);
        auto *receb = aberta<barcode::TfrmCodeBarReceb>();
        ASSERT_NE(receb, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(receb, u"dia_recebimento_codebar"_s);
        barcode::TfrmCodeBarLote *lote = receb->janelaLote();
        ASSERT_NE(lote, nullptr);
        // The supplier is read from the purchase order, so the lot is opened for whoever the order
        // was placed with.
        const int fornecedor = db().scalar(u"SELECT COD_FORN FROM CC_PEDIDO WHERE COD_EMP = 1"
                                           " AND COD_PED = ?"_s,
                                           {pedidoCompra})
                                   .toInt();
        QTest::mouseClick(lote->btnConfirmaFilial, Qt::LeftButton);
        digita(lote->edtFornecedor, QString::number(fornecedor));
        QTest::mouseClick(lote->btnConfirmaFornecedor, Qt::LeftButton);
        digita(lote->edtPedido, QString::number(pedidoCompra));
        QTest::mouseClick(lote->btnPesquisar, Qt::LeftButton);
        // The approved order has to be found: this search is why the step takes the number of an
        // order that went through autorizaPedidoCompra().
        ASSERT_EQ(lote->grdPedidos->rowCount(), 1) << said().toStdString();
        boxes.answerNo(); // the order's own supplier
        QTest::mouseClick(lote->btnAdiciona, Qt::LeftButton);
        boxes.clear();
        ASSERT_EQ(lote->grdComposicao->rowCount(), 1) << said().toStdString();
        // The supplier's invoice is written into the composition's row, 7311 in column 4. It is
        // read back as NF on the receiving row below.
        lote->grdComposicao->item(0, 4)->setText(u"7311"_s);
        lote->grdComposicao->item(0, 5)->setText(u"1"_s);
        QTest::mouseClick(lote->btnAvancar, Qt::LeftButton);
        ASSERT_TRUE(boxes.empty()) << said().toStdString();
        // The order is flagged as taken into a receiving lot, and the receiving row links it to
        // the invoice typed above.
        EXPECT_EQ(db().scalar(u"SELECT FLAG_CODEBAR FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {pedidoCompra})
                      .toInt(),
                  1);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO WHERE COD_EMP = 1"
                              " AND PED_COMPRA = ? AND NF = 7311"_s,
                              {pedidoCompra})
                      .toInt(),
                  1);

        // The demo lot's item, counted by the unloading, gets its label and prints.
        QTest::mouseClick(receb->btnEtiqueta, Qt::LeftButton);
        barcode::TfrmCodeBarEtiqueta *etiquetas = receb->janelaEtiqueta();
        ASSERT_NE(etiquetas, nullptr) << said().toStdString();
        // Read and let go: a statement left open would hold this connection's view of the day.
        const QString codLote = db().scalar(u"SELECT COD_LOTE FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = 1"
                                            " AND NF = ?"_s,
                                            {DemoNotaLoteCodeBar})
                                    .toString();
        // The product of the lot's item is looked up so that its stock can be read before and
        // after the printing.
        const int produto = db().scalar(u"SELECT COD_PROD FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = 1"
                                        " AND NF = ?"_s,
                                        {DemoNotaLoteCodeBar})
                                .toInt();
        ASSERT_FALSE(codLote.isEmpty());
        // The lot is loaded into the label window directly, without going through the lot search;
        // confereDescargaCodeBar() goes that way.
        etiquetas->CarregaLote(codLote, 1);
        ASSERT_EQ(etiquetas->grdItens->rowCount(), 1);
        QList<report::Document> impressas;
        // Takes the place of the printer and keeps the documents, so that the number of prints can
        // be counted.
        etiquetas->saida = [&](const report::Document &d, const QString &) { impressas << d; };
        const double antes = estoque(produto);
        // The label typed in its grid row: quantity, weight, dates; Enter saves it.
        QTest::mouseClick(etiquetas->btnNovaEtiq, Qt::LeftButton);
        QTableWidget *grade = etiquetas->grdEtiquetas;
        ASSERT_EQ(grade->rowCount(), 1);
        const QDate hoje = etiquetas->dtpFabPadrao->date();
        // The values for columns 1 to 4 of the row. Column 0 is left out because it is the label's
        // own identification, which has to be filled in once Enter has saved the row.
        const QVariant digitado[] = {5.0, 25.5, hoje, hoje.addMonths(6)};
        for (int c = 1; c <= 4; ++c)
            barcode::PoeValorGradeCodeBar(grade->item(0, c), digitado[c - 1]);
        QTest::keyClick(grade, Qt::Key_Return);
        ASSERT_EQ(grade->rowCount(), 1) << said().toStdString();
        // The first column gets a text when the label is saved; an empty one would mean that Enter
        // left the row as a draft and that there is nothing to print.
        ASSERT_FALSE(grade->item(0, 0)->text().isEmpty()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(receb, u"dia_etiquetas_codebar"_s);
        QTest::mouseClick(etiquetas->btnImpEtiq, Qt::LeftButton);
        ASSERT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_EQ(impressas.size(), 1);
        // The printing, not the typing, takes the goods in: the stock grows by the label's
        // quantity of 5.
        EXPECT_DOUBLE_EQ(estoque(produto), antes + 5);
        // The label is marked both as printed and as counted in the stock, the two things the
        // first print has to do together.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = 1 AND COD_LOTE = ?"
                              " AND IMPRESSA = 'S' AND CONSIDERA_EST = 'S'"_s,
                              {codLote})
                      .toInt(),
                  1);
        receb->close();
    }

    // "Força de Vendas" → "Administração AFV" → "Suspensão Integração SAP": the head office's
    // suspension of the SAP order integration, active since the demo was made, inactivated with
    // "Ignorar na integração": the handheld's order captured today is left out of it.
    void inativaSuspensaoSap()
    {
        auto *w = abreRotina<salesforce::TfrmMnuAdmAFV, salesforce::TfrmSuspensaoIntegraSAP>(
            [&] { linhaPrincipal(u"Força de Vendas"_s, u"Administração AFV"_s); },
            u"Suspensão Integração SAP"_s, u"dia_suspensao_integra_sap"_s);
        if (!w)
            return;
        // The demo was made with one suspension, and it is the record the window stands on.
        ASSERT_EQ(w->dataset()->RecordCount(), 1);
        aciona(w, w->actAlterar);
        ASSERT_FALSE(w->browseMode());
        // Chooses that the orders of the suspended period stay out of the integration. It has to
        // be chosen before saving, as the confirmation that follows carries the inactivation out.
        w->rdbIgnorar->click();
        w->cbxStatus->setCurrentIndex(w->cbxStatus->findText(u"Inativa"_s));
        boxes.clear();
        boxes.answerYes();
        aciona(w, w->actSalvar);
        EXPECT_TRUE(w->browseMode()) << said().toStdString();
        ASSERT_EQ(boxes.texts().size(), 1);
        // Just the beginning is compared, up to the suspension's number; what follows in the
        // question is left open.
        EXPECT_TRUE(boxes.texts().first().startsWith(u"Confirma inativação da suspensão \nID: 1"_s))
            << boxes.texts().first().toStdString();
        // The order that capturaPedidoPda() brought in while the suspension was active must be
        // listed once for it. It is recognised by the handheld's own numbers, as its number as a
        // sales order is not known here.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PDA_PEDIDO_SUSP_SAP M JOIN PV_PEDIDO P"
                              " ON P.COD_EMP = M.COD_EMP AND P.COD_PED = M.COD_PED"
                              " WHERE M.COD_EMP = ? AND P.ID_PDA = '01' AND"
                              " P.COD_PEDIDO_PDA = 9001"_s,
                              {DemoCompany})
                      .toInt(),
                  1);
        w->close();
    }

    // "ZodeZev" → "Operação" → an open lot: the crew step, then the unloading conference weighs
    // the demo lot's item once more, marks it finished and finishes the lot, handing over to
    // its labels.
    void confereDescargaCodeBar()
    {
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The lot is found by the invoice it was made with, since its code is given when the demo
        // is created.
        const QString codLote = db().scalar(u"SELECT COD_LOTE FROM LG_CODEBAR_RECEBIMENTO WHERE COD_EMP = 1"
                                            " AND NF = ?"_s,
                                            {DemoNotaDescargaCodeBar})
                                    .toString();
        ASSERT_FALSE(codLote.isEmpty());
        linhaPrincipal(u"Varejo"_s, u"ZodeZev"_s);
        auto *menu = aberta<barcode::TfrmMnuCodeBar>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Operação"_s);
        auto *receb = aberta<barcode::TfrmCodeBarReceb>();
        ASSERT_NE(receb, nullptr) << said().toStdString();
        barcode::TfrmCodeBarLote *lote = receb->janelaLote();
        ASSERT_NE(lote, nullptr);
        QTest::mouseClick(lote->rbLoteAberto, Qt::LeftButton);
        // The lot search, modal: the lot typed, searched and confirmed.
        QTimer pesquisa;
        pesquisa.setInterval(50);
        // Works the modal search that the click below opens: lot number, search, first row,
        // confirm. The row is made current just when the search has found something.
        QObject::connect(&pesquisa, &QTimer::timeout, [&codLote] {
            auto *p = qobject_cast<barcode::TfrmCodeBarPesqLote *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible())
                return;
            p->rbLote->setChecked(true);
            p->edtPesquisa->setText(codLote);
            QTest::mouseClick(p->btnPesquisar, Qt::LeftButton);
            if (p->grdLotes->rowCount() > 0)
                p->grdLotes->setCurrentCell(0, 0);
            QTest::mouseClick(p->btnConfirmar, Qt::LeftButton);
        });
        pesquisa.start();
        QTest::mouseClick(lote->btnPesqLote, Qt::LeftButton);
        pesquisa.stop();
        // The search has to have written the lot into the field; an unanswered or empty search
        // would leave it without this code.
        ASSERT_EQ(lote->edtLote->text(), codLote) << said().toStdString();
        QTest::mouseClick(lote->btnContinuar, Qt::LeftButton);
        barcode::TfrmCodeBarEquipeReceb *equipe = receb->janelaEquipe();
        ASSERT_NE(equipe, nullptr) << said().toStdString();
        // The crew is taken as it stands, and the unloading conference comes up after it.
        QTest::mouseClick(equipe->btnAvancar, Qt::LeftButton);
        barcode::TfrmCodeBarConfDesc *conf = receb->janelaConferencia();
        ASSERT_NE(conf, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(receb, u"dia_conferencia_descarga"_s);
        ASSERT_EQ(conf->grdItens->rowCount(), 1);
        conf->grdItens->setCurrentCell(0, 0);
        ASSERT_EQ(conf->grdPesos->rowCount(), 1); // the morning's weighing
        conf->edtQtd->setValue(10);
        conf->edtPesoBruto->setValue(51);
        QTest::mouseClick(conf->btnGravar, Qt::LeftButton);
        ASSERT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_EQ(conf->grdPesos->rowCount(), 2);
        // The weight adds up on the item: the morning's weighing plus the 51 typed now. The grid
        // above shows the two weighings one by one.
        EXPECT_DOUBLE_EQ(db().scalar(u"SELECT PESO_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = 1 AND COD_LOTE = ?"_s,
                                     {codLote})
                             .toDouble(),
                         DemoPesoDescargaCodeBar + 51);
        // The item is marked as finished first and then the lot, the order in which the clerk
        // closes an unloading.
        conf->MarcaFinalizado(0, true);
        boxes.answerYes();
        QTest::mouseClick(conf->btnFinalizarLote, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{u"Deseja finalizar lote ?"_s});
        boxes.clear();
        EXPECT_EQ(db().scalar(u"SELECT SITUACAO FROM LG_CODEBAR_LOTE WHERE COD_EMP = 1 AND COD_LOTE = ?"_s, {codLote})
                      .toString(),
                  u"F"_s);
        // Finishing the lot hands it over to the label window without a further click, with the
        // one item in its list.
        barcode::TfrmCodeBarEtiqueta *etiquetas = receb->janelaEtiqueta();
        ASSERT_NE(etiquetas, nullptr) << said().toStdString();
        EXPECT_EQ(etiquetas->grdItens->rowCount(), 1);
        receb->close();
    }

    // "Comercial" → "Vendas" → "Relatório de Vendas", then "Curva ABC": the day's finalised
    // orders by order, the morning's among them, and the day's products ranked by value.
    void imprimeRelatoriosDoDia()
    {
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        // The morning's order is the lowest number among today's finalised ones. The date is bound
        // as midnight of today, so orders of earlier days stay out.
        const int manha = db().scalar(u"SELECT MIN(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = 1"
                                      " AND DATA >= ? AND SITUACAO = 'F'"_s,
                                      {hoje})
                              .toInt();
        ASSERT_GT(manha, 0);
        QList<report::Document> mostrados;
        // While the hook is set, a report hands its document over and no preview window has to be
        // answered. The lambda holds the list by reference, so the hook must be taken off again
        // before this method ends.
        report::setPreviewHook(
            [&mostrados](const report::Document &d, const QString &) { mostrados << d; });
        const auto menuVendas = [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); };
        if (auto *vendas = abreRotina<commercial::TF_vendas, reports::TR_vendas>(
                menuVendas, u"Relatório de Vendas"_s, u"dia_relatorio_vendas"_s)) {
            // The report proposes today as its first day, which is why nothing is typed before
            // printing.
            EXPECT_EQ(vendas->wwdtpIni->date(), QDate::currentDate());
            vendas->actImprimir->trigger();
        }
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        if (auto *curva = abreRotina<commercial::TF_vendas, reports::TfrmCurvaABC>(
                menuVendas, u"Curva ABC"_s, u"dia_curva_abc"_s))
            curva->actImprimir->trigger();
        report::setPreviewHook({});
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_EQ(mostrados.size(), 2);
        const QString pedidos = report::dumpPages(mostrados.at(0));
        // The dump ends each text with a line feed. Looking for the number between "text " and
        // that line feed keeps order 12 from being found within 120.
        EXPECT_TRUE(pedidos.contains(u"text "_s + QString::number(manha) + u"\n"_s))
            << pedidos.toStdString();
        const QString curva = report::dumpPages(mostrados.at(1));
        EXPECT_TRUE(curva.contains(u"text Curva ABC (Produtos)"_s));
        const QString produto = db().scalar(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = 1"
                                            " AND COD_PROD = 1"_s)
                                    .toString();
        // The first twenty characters of the description are enough, as a narrow column may cut
        // the rest.
        EXPECT_TRUE(curva.contains(u"text "_s + produto.left(20))) << curva.toStdString();
        fechaJanelas();
    }

    // "Comercial" → "Vendas" → "Comissões IV": the morning's order with its commission, on
    // its order date. (Report III lists orders by the date their receivables were paid, which
    // the day's receipts do not record on the order.)
    void imprimeComissoesDoDia()
    {
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        // One row, the first finalised order of today, gives the number, the seller and the
        // commission that the report has to show.
        QSqlQuery q = db().exec(u"SELECT COD_PED, COD_VEND, VR_COMISSAO FROM PV_PEDIDO WHERE"
                                " COD_EMP = 1 AND DATA >= ? AND SITUACAO = 'F' ORDER BY COD_PED"
                                " LIMIT 1"_s,
                                {hoje});
        ASSERT_TRUE(q.next());
        const int manha = q.value(0).toInt();
        const int vendedor = q.value(1).toInt();
        const double comissao = q.value(2).toDouble();
        // Ends the read before the report runs its own statements on the same connection.
        q.finish();
        QList<report::Document> mostrados;
        report::setPreviewHook(
            [&mostrados](const report::Document &d, const QString &) { mostrados << d; });
        const auto menuVendas = [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); };
        if (auto *iv = abreRotina<commercial::TF_vendas, commissions::ui::TfrmrptRelComissaoIV>(
                menuVendas, u"Comissões IV"_s, u"dia_comissoes_iv"_s)) {
            // The seller is chosen by the code kept with the entry, so the form of the displayed
            // name does not matter.
            iv->cbbVendedor->setCurrentIndex(iv->cbbVendedor->findData(vendedor));
            iv->actImprimir->trigger();
        }
        report::setPreviewHook({});
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_EQ(mostrados.size(), 1);
        const QString dump = report::dumpPages(mostrados.at(0));
        EXPECT_TRUE(dump.contains(u"text "_s + QString::number(manha) + u"\n"_s))
            << dump.toStdString();
        // The commission is looked for as the report formats it, with a thousands point and two
        // decimals, and as a whole text by its line feed.
        EXPECT_TRUE(dump.contains(u"text "_s + formatFloat(u"#,0.00"_s, comissao) + u"\n"_s))
            << dump.toStdString();
        fechaJanelas();
    }

    // "Sistema" → "Usuários": the demo's second user with its mail account, whose password
    // the window never reads; "Sistema" → "Empresa": the demo company.
    // The second user's rights page, with the demo product's modules, and the copy of access
    // opened from the register's toolbar; nothing is changed.
    void mostraAcessoDoUsuario(admin::ui::TfrmUsuarios &usuarios)
    {
        usuarios.actAlterar->trigger();
        // The rights page is looked at while altering. Without the edit state the lists below
        // could come up empty for a reason that has nothing to do with the rights.
        ASSERT_EQ(usuarios.adodtsUsuarios.State(), db::DatasetState::Edit) << said().toStdString();
        usuarios.pgcOpcoes->setCurrentWidget(usuarios.fraAcesso);
        ASSERT_GT(usuarios.fraAcesso->dblckModulo->count(), 0) << said().toStdString();
        usuarios.fraAcesso->dblckModulo->setCurrentIndex(
            usuarios.fraAcesso->dblckModulo->findText(app::sistemaPrincipal()));
        // Changing the index from code does not run the handler a click would run, so it is called
        // directly to load the rights of the module.
        usuarios.fraAcesso->dblckModuloClick();
        EXPECT_GT(usuarios.fraAcesso->grdDisponiveis->count(), 0);
        tarvo::testing::expectFitsClerkScreens(&usuarios, u"dia_usuarios_acesso"_s);
        usuarios.actCancelar->trigger();
        usuarios.actCopiaAcesso->trigger();
        ASSERT_TRUE(usuarios.copiaAcesso) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(usuarios.copiaAcesso.data(), u"dia_copia_acesso"_s);
        usuarios.copiaAcesso->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The register keeps a guarded pointer to the copy window. After the deferred deletion has
        // been carried out it must be null, which shows that closing the window also destroys it.
        EXPECT_FALSE(usuarios.copiaAcesso);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
    }

    void revisaUsuariosEEmpresas()
    {
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        linhaPrincipal(u"Sistema"_s, u"Usuários"_s);
        auto *usuarios = aberta<admin::ui::TfrmUsuarios>();
        ASSERT_NE(usuarios, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(usuarios, u"dia_usuarios"_s);
        ASSERT_TRUE(usuarios->adodtsUsuarios.Locate(u"NOME"_s, QString::fromUtf16(DemoSecondUserName)));
        // The dataset has no such field at all: the column is not part of what the window reads,
        // so there is nothing it could show or keep.
        EXPECT_FALSE(usuarios->adodtsUsuarios.FindField(u"EMAIL_SENHA"_s));
        EXPECT_EQ(usuarios->adodtsUsuarios.FieldByName(u"EMAIL_ENDERECO"_s).AsString(),
                  QString::fromUtf16(DemoSecondUserEmail));
        // The stored value is fetched by a query of the test's own, since the window does not have
        // it. It has to be in the sealed form the secret store writes.
        const QString selada = db().scalar(u"SELECT EMAIL_SENHA FROM TUSUARIOS WHERE NOME = ?"_s,
                                           {QString::fromUtf16(DemoSecondUserName)})
                                   .toString();
        EXPECT_TRUE(SecretStore::isSealed(selada));
        mostraAcessoDoUsuario(*usuarios);
        if (HasFatalFailure())
            return;
        usuarios->close();
        linhaPrincipal(u"Sistema"_s, u"Empresa"_s);
        auto *empresas = aberta<admin::ui::TfrmEmpresas>();
        ASSERT_NE(empresas, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(empresas, u"dia_empresas"_s);
        EXPECT_TRUE(empresas->adodtsEmpresas.Locate(u"COD_EMP"_s, DemoCompany));
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        empresas->close();
        // The branches register lists the demo company's two branches.
        linhaPrincipal(u"Sistema"_s, u"Filial"_s);
        auto *filiais = aberta<admin::ui::TfrmFiliais>();
        ASSERT_NE(filiais, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(filiais, u"dia_filiais"_s);
        // The head office and the van, branches 1 and 2, which the load steps use.
        EXPECT_EQ(filiais->registros.RecordCount(), 2);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        filiais->close();
    }

    // "Varejo" → "ZodeZev" → "Consulta de Etiquetas": the second branch works by storage unit,
    // so the company's labels are shown by unit; the demo unit is at its address with its label.
    void consultaUnidadesCodeBar()
    {
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        linhaPrincipal(u"Varejo"_s, u"ZodeZev"_s);
        auto *menu = aberta<barcode::TfrmMnuCodeBar>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Consulta de Etiquetas"_s);
        auto *consulta = aberta<barcode::TfrmCodeBarConsultaEtiquetas>();
        ASSERT_NE(consulta, nullptr) << said().toStdString();
        ASSERT_TRUE(boxes.empty()) << said().toStdString();
        // The window picks its mode by itself when it opens; here it must have chosen the view by
        // storage unit.
        EXPECT_TRUE(consulta->modo().porUA);
        tarvo::testing::expectFitsClerkScreens(consulta, u"dia_consulta_etiquetas"_s);
        int linha = -1;
        // The row is found by the description in column 1. If it stood in several rows the last
        // would be taken.
        for (int r = 0; r < consulta->grdProdutos->rowCount(); ++r)
            if (consulta->grdProdutos->item(r, 1)->text() == u"ARROZ TIPO 1 DEMO 5KG"_s)
                linha = r;
        ASSERT_GE(linha, 0);
        // Making the product current fills the labels' grid, so the addresses can be read only
        // after this.
        consulta->grdProdutos->setCurrentCell(linha, 0);
        bool noEndereco = false;
        for (int r = 0; r < consulta->grdEtiquetas->rowCount(); ++r)
            noEndereco = noEndereco ||
                         consulta->grdEtiquetas->item(r, 10)->text() == QString::fromUtf16(DemoEnderecoUnidadeCodeBar);
        EXPECT_TRUE(noEndereco);
        consulta->close();
    }

    // "Clientes e Cobrança" → "Contas a Pagar" → "Titulos": the expense account's bill keyed on
    // the demo is in its open list; "Novo" opens the entry window on that account, left unsaved.
    void abreTitulosPagar()
    {
        auto *titulos = abreRotina<receivables::Tf_pagar, payables::Tf_titulos>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Pagar"_s); }, u"Titulos"_s,
            u"dia_titulos_pagar"_s);
        ASSERT_NE(titulos, nullptr);
        // Switches the window from suppliers to expense accounts, so that the code typed next is
        // read as an account.
        QTest::mouseClick(titulos->rbdesp, Qt::LeftButton);
        const QVariant conta = db().scalar(
            u"SELECT COD_CONTA FROM CP_CONTASDESP WHERE COD_EMP = 1 AND DESCRICAO = ?"_s,
            {QString::fromUtf16(DemoExpenseTitleAccount)});
        // The text is set from code, which does not leave the field, so the field's exit handler
        // is called by hand to look the account up. Entering the description field then fills the
        // list.
        titulos->Ecod->setText(conta.toString());
        ASSERT_TRUE(titulos->EcodExit()) << said().toStdString();
        titulos->EdescrEnter();
        ASSERT_EQ(titulos->LinhasLista(), 1) << said().toStdString();
        EXPECT_EQ(titulos->ValorLista(0, u"VR_PARCELA"_s), u"389,90"_s);
        aciona(titulos, titulos->actNovo);
        auto *entrada = aberta<payables::TF_cadtitulos>();
        ASSERT_NE(entrada, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(entrada, u"dia_inclusao_titulo_pagar"_s);
        // The entry window must have taken over the account chosen in the list, as nothing was
        // typed in it.
        EXPECT_EQ(entrada->lblforn->text(), QString::fromUtf16(DemoExpenseTitleAccount));
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        // The entry window is still open with nothing saved. Closing the list has to take it
        // along, which the check after the deferred deletion confirms.
        titulos->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(aberta<payables::TF_cadtitulos>(), nullptr);
    }

    // "Clientes e Cobrança" → "Contas a Pagar" → "Baixa - C.P": the cleaning supplier's first
    // open title paid whole in cash from the cash box under the payments event.
    void pagaTituloEmDinheiro()
    {
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The title is looked up by its supplier, its open state and its total, as its number is
        // given when the demo is created.
        const int titulo =
            db().scalar(u"SELECT MIN(T.TITULO) FROM CP_TITULOS T JOIN TFORNECEDOR F ON"
                        " F.COD_EMP = T.COD_EMP AND F.COD_FORN = T.COD_FORN WHERE T.COD_EMP = 1"
                        " AND F.FANTASIA = ? AND T.SITUACAO = 'A' AND T.VR_TOTAL = ?"_s,
                        {QString::fromUtf16(DemoPayablesSupplier), DemoPayableTotals[0]})
                .toInt();
        ASSERT_GT(titulo, 0);
        auto *baixa = abreRotina<receivables::Tf_pagar, payables::TfrmBxTituloPg>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Pagar"_s); },
            u"Baixa - C.P"_s, u"dia_baixa_cp"_s);
        ASSERT_NE(baixa, nullptr);
        // The window is modal to the user but was shown without an event loop of its own, so it
        // can be worked from here without a timer.
        EXPECT_TRUE(baixa->isModal());
        digita(baixa->Etitulo, QString::number(titulo));
        escolhe(baixa->Etipo, u"NF"_s);
        digita(baixa->edtParcela, u"1"_s);
        QTest::mouseClick(baixa->btnAdi_Titulo, Qt::LeftButton);
        ASSERT_EQ(baixa->DBGrid1->model()->rowCount(), 1) << said().toStdString();
        // The first instalment is paid whole: the same 450 is looked for on the instalment and in
        // the cash box after saving.
        digita(baixa->dbeValorRec, u"450,00"_s);
        escolhe(baixa->dblcboxFormaPagto, u"DINHEIRO"_s);
        digita(baixa->dbeDataPagto, QDate::currentDate().toString(u"ddMMyyyy"_s));
        QTest::mouseClick(baixa->btnAdicionar, Qt::LeftButton);
        const int caixa = db().scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = 1 AND"
                                      " DESCRICAO = 'CAIXA'"_s)
                              .toInt();
        escolhe(baixa->cbbPortador, QString::number(caixa).rightJustified(3, u'0') + u"-CAIXA"_s);
        escolhe(baixa->cbbConta, u"2.01"_s);
        // This text is more than a remark: detalhaBaixaNoCaixa() recognises the entry in the box
        // by it.
        digita(baixa->edtHistorico, u"PAGTO LIMPEZA AZUL"_s);
        tarvo::testing::expectFitsClerkScreens(baixa, u"dia_baixa_cp_pronta"_s);
        QTest::mouseClick(baixa->btnSalvar, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
        // The two checks belong together. This one sees the instalment paid, the next one the
        // entry for the same amount in the box under the payments event; one "Salvar" has to write
        // both.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_EMPR = 1 AND"
                              " COD_TITULO = ? AND TIPO = 'NF' AND DT_PAGTO IS NOT NULL AND"
                              " VR_PAGO = 450"_s,
                              {titulo})
                      .toInt(),
                  1);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE COD_EMP = 1 AND"
                              " COD_PORT = ? AND COD_CTA = '2.01' AND VR_MOVIM = 450"_s,
                              {caixa})
                      .toInt(),
                  1);
        // Closed before the box is opened, because the next step expects a settlement window that
        // was opened from the entry and not this one.
        baixa->close();
        detalhaBaixaNoCaixa(caixa);
    }

    // "Caixa e Bancos" → "Lançamentos": the cash payment's entry in the box opens its
    // settlement read-only ("Detalhar Lancto"), the title paid, nothing to save or reverse.
    void detalhaBaixaNoCaixa(int caixa)
    {
        boxes.clear();
        auto *lanc = abreRotina<receivables::TfrmMnuCaixaeBancos, treasury::TfrmCXLancamentos>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Caixa e Bancos"_s); },
            u"Lançamentos"_s, u"lancamentos_detalhe_cp"_s);
        ASSERT_NE(lanc, nullptr);
        escolhe(lanc->dblckPortador, QString::number(caixa).rightJustified(3, u'0'));
        QTest::mouseClick(lanc->SpeedButton1, Qt::LeftButton);
        int linha = -1;
        // The entry is found by its description in column 5, the one typed in the payment.
        for (int r = 0; r < lanc->wwdbgrdPrincipal->rowCount(); ++r)
            if (lanc->wwdbgrdPrincipal->item(r, 5)->text() == u"PAGTO LIMPEZA AZUL"_s)
                linha = r;
        ASSERT_GE(linha, 0) << said().toStdString();
        lanc->wwdbgrdPrincipal->setCurrentCell(linha, 2);
        QTest::mouseClick(lanc->sbtConsLancto, Qt::LeftButton);
        // The same window type as for a new payment, now opened on a settled title: the title is
        // listed, but saving is disabled and reversing is not offered.
        auto *baixa = aberta<payables::TfrmBxTituloPg>();
        ASSERT_NE(baixa, nullptr) << said().toStdString();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_EQ(baixa->DBGrid1->model()->rowCount(), 1);
        EXPECT_FALSE(baixa->btnSalvar->isEnabled());
        EXPECT_FALSE(baixa->btnCancelarBaixa->isVisible());
        tarvo::testing::expectFitsClerkScreens(baixa, u"dia_lancamento_detalhe_cp"_s);
        baixa->close();
        lanc->close();
    }

    // "Sistema" → "Param. Sistema": the demo company's parameters, the order blocks looked at
    // while altering and nothing changed; "Comercial" → "Vendas" → "Mensagem Comercial".
    void revisaParametros()
    {
        fechaJanelas();
        linhaPrincipal(u"Sistema"_s, u"Param. Sistema"_s);
        auto *param = aberta<admin::ui::TF_param>();
        ASSERT_NE(param, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(param, u"dia_parametros"_s);
        param->actAlterar->trigger();
        ASSERT_TRUE(param->editando()) << said().toStdString();
        // The page is named by its group and its own name with a bar between them.
        param->abrePagina(u"Vendas|Bloqueios"_s);
        tarvo::testing::expectFitsClerkScreens(param, u"dia_parametros_bloqueios"_s);
        // Nothing was changed, and "Cancelar" has to lead out of the editing without a question.
        param->actCancelar->trigger();
        EXPECT_FALSE(param->editando());
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        param->close();
        const auto menuVendas = [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); };
        auto *mensagem = abreRotina<commercial::TF_vendas, admin::ui::TfrmMsgCom>(
            menuVendas, u"Mensagem Comercial"_s, u"dia_mensagem_comercial"_s);
        ASSERT_NE(mensagem, nullptr);
        // The button to alter is shown to the user who is logged in, the administrator. The
        // message itself is not touched.
        EXPECT_TRUE(mensagem->Alterar->isVisible());
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        fechaJanelas();
    }

    // "PCP" → "Ordem de Produção": the demo order is open, with the plan's product to make and
    // the inputs of its tree.
    void abreOrdemProducaoDemo()
    {
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTreeWidget *tree = window->menuTree();
        // PCP is a row of its own at the top of the tree with no row below it to choose, so the
        // item is looked up and clicked directly. value(0) gives null when the tree has no such
        // row.
        QTreeWidgetItem *pcp = tree->findItems(u"PCP"_s, Qt::MatchExactly).value(0);
        ASSERT_NE(pcp, nullptr);
        clica(tree, pcp);
        auto *menu = aberta<production::TfrmMnuPCP>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Ordem de Produção"_s);
        auto *ordem = aberta<production::TfrmPCPOrdemProducao>();
        ASSERT_NE(ordem, nullptr) << said().toStdString();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(ordem, u"dia_ordem_producao"_s);
        // Finds the order by its description, as its number is given when the demo is created.
        ASSERT_TRUE(ordem->dataset()->Locate(u"DESC_OP"_s, QString::fromUtf16(DemoOrdemProducao)));
        // One product to make and two inputs: the order has taken over the plan's product and the
        // tree of what goes into it.
        EXPECT_EQ(ordem->ordem().elaborados.size(), 1);
        EXPECT_EQ(ordem->ordem().insumos.size(), 2);
        ordem->close();
        // The factory looks the moved production record up too.
        abreApontamentoDemo(menu);
        // Closed last, because the production record and the evolution are opened from rows of
        // this same menu.
        menu->close();
    }

    // "Comercial" → "Vendas" → "Produtividade dos Vendedores": the morning order's seller,
    // today, by hour; the chart shows the order in the hour it was keyed.
    void mostraProdutividadeDoDia()
    {
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        // The moment of keying is chosen in this order: for a handheld order its own keying time,
        // then the time of registration, then the order's date. The CASE has no ELSE, so for other
        // orders it is NULL and COALESCE goes on to the next.
        QSqlQuery q = db().exec(
            u"SELECT COD_VEND, COALESCE(CASE WHEN ID_PDA IS NOT NULL THEN DT_CADASTRO_PDA END,"
            " DATA_HORA_CADASTRO, DATA) FROM PV_PEDIDO WHERE COD_EMP = 1 AND DATA >= ?"
            " AND SITUACAO = 'F' ORDER BY COD_PED"_s,
            {hoje});
        ASSERT_TRUE(q.next());
        const int vendedor = q.value(0).toInt();
        const int hora = q.value(1).toDateTime().time().hour();
        q.finish();
        const auto menuVendas = [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); };
        auto *w = abreRotina<commercial::TF_vendas, reports::TfrmProdutividade_Vendedor>(
            menuVendas, u"Produtividade dos Vendedores"_s, u"dia_produtividade"_s);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
        // The code is written with three digits and a hyphen, the way the entry begins: seller 7
        // is looked for as "007-".
        escolhe(w->cbbVendedor, u"%1-"_s.arg(vendedor, 3, 10, QChar(u'0')));
        w->rbPorHora->setChecked(true);
        // The execute method is called directly because it returns the chart's window, which the
        // checks below need.
        reports::TfrmGraficoProdutividade *grafico = w->actGraficoExecute();
        ASSERT_NE(grafico, nullptr) << said().toStdString();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(grafico, u"dia_produtividade_grafico"_s);
        const QString hh = u"%1"_s.arg(hora, 2, 10, QChar(u'0'));
        const db::RowSet &linhas = grafico->Linhas();
        qsizetype naHora = -1;
        // The rows are labelled by the full hour. An order keyed at 9:40 belongs to "09:00 às
        // 09:59", built from the hour with two digits.
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (linhas.value(i, u"HORA_PED"_s).toString() == hh + u":00 às "_s + hh + u":59"_s)
                naHora = i;
        ASSERT_GE(naHora, 0) << hh.toStdString();
        EXPECT_GE(linhas.value(naHora, u"QTD_PED"_s).toInt(), 1);
        // Each row of the result has a bar set of its own.
        ASSERT_EQ(grafico->Series1->count(), int(linhas.size()));
        // Set number i carries its value at category i, so the same index is used twice. At least
        // the morning's order has to be counted there; the seller may have more in that hour.
        EXPECT_GE(grafico->Series1->barSets().at(int(naHora))->at(int(naHora)), 1);
        grafico->close();
        w->close();
    }


    // "Caixa e Bancos" → "Lançamentos": the box's entries after its closing, the demo's deposit
    // into the bank and the day's cash settlement among them, the last balance the current one.
    void listaLancamentosDoCaixa(double valor)
    {
        auto *lanc = abreRotina<receivables::TfrmMnuCaixaeBancos, treasury::TfrmCXLancamentos>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Caixa e Bancos"_s); },
            u"Lançamentos"_s, u"lancamentos"_s);
        ASSERT_NE(lanc, nullptr);
        const int caixa = db().scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = 1 AND"
                                      " DESCRICAO = 'CAIXA'"_s)
                              .toInt();
        // The box is chosen by its code with three digits, the way this list begins its entries.
        escolhe(lanc->dblckPortador, QString::number(caixa).rightJustified(3, u'0'));
        QTest::mouseClick(lanc->SpeedButton1, Qt::LeftButton);
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QString hoje = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        QStringList valores;
        // Collects the amounts in column 6 of today's rows, recognised by the date in column 2.
        // Both the deposit and the settlement are of today, and their order does not matter for
        // the checks.
        for (int r = 0; r < lanc->wwdbgrdPrincipal->rowCount(); ++r)
            if (lanc->wwdbgrdPrincipal->item(r, 2)->text() == hoje)
                valores << lanc->wwdbgrdPrincipal->item(r, 6)->text();
        EXPECT_TRUE(valores.contains(u"-100,00"_s)) << valores.join(u" | "_s).toStdString();
        EXPECT_TRUE(valores.contains(br.toString(valor, 'f', 2)))
            << valores.join(u" | "_s).toStdString() << said().toStdString();
        const int ultima = lanc->wwdbgrdPrincipal->rowCount() - 1;
        ASSERT_GE(ultima, 0);
        // Column 7 is the running balance. On the last row it has to be the same 400,00 plus the
        // receipt that the quick entries show in their title.
        EXPECT_EQ(lanc->wwdbgrdPrincipal->item(ultima, 7)->text(),
                  br.toString(400.0 + valor, 'f', 2));
        lanc->close();
    }

    // "Comercial" → "Verba Comercial" → "Extrato": every salesperson's entries of the demo
    // company, the manual credit typed at the start among them; it cannot be altered away from
    // the rules' checks, and an automatic entry not at all.
    void consultaExtratoVerba()
    {
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        linhaPrincipal(u"Comercial"_s, u"Verba Comercial"_s);
        auto *menu = aberta<payables::TfrmMnuVBComercial>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Extrato"_s);
        auto *extrato = aberta<payables::TfrmVbExtrato>();
        ASSERT_NE(extrato, nullptr) << said().toStdString();
        ASSERT_TRUE(boxes.empty()) << said().toStdString();
        // The first entry stands for no particular salesperson, so the search brings the entries
        // of the company.
        extrato->cbbPesqVendedor->setCurrentIndex(0);
        ASSERT_TRUE(extrato->actPesqParamExecute());
        tarvo::testing::expectFitsClerkScreens(extrato, u"dia_extrato_verba"_s);
        // The credit is found by its remark. Its origin is "1", typed by hand, unlike the entries
        // of origin "0" that the processing makes.
        ASSERT_TRUE(extrato->adodtsVbExtrato.Locate(
            u"OBS"_s, QString::fromUtf16(DemoObsCreditoVerba)));
        EXPECT_DOUBLE_EQ(
            extrato->adodtsVbExtrato.FieldByName(u"VLR_MOVTO"_s).Value().toDouble(),
            DemoCreditoVerba);
        EXPECT_EQ(extrato->adodtsVbExtrato.FieldByName(u"ORIGEM"_s).Value().toString(), u"1"_s);
        // An entry of the processing is looked for and, when there is one, altering it has to be
        // refused with the message. Locate() also moves the dataset to it, so the alteration is
        // tried on that very record.
        if (extrato->adodtsVbExtrato.Locate(u"ORIGEM"_s, u"0"_s)) {
            extrato->actAlterar->trigger();
            EXPECT_EQ(boxes.texts(),
                      QStringList{
                          u"Alteração não permitida, gerado pelo processamento Automático"_s});
        }
        extrato->close();
        // The menu is still open and is handed on, so that the report is opened from it before it
        // is closed.
        imprimeExtratoVerba(menu);
        menu->close();
    }

    // "Extrato Verba Comercial": the credited seller's statement entry by entry, with the manual
    // credit, and every seller's balance.
    void imprimeExtratoVerba(payables::TfrmMnuVBComercial *menu)
    {
        boxes.clear();
        linhaModulo(menu->menu(), u"Extrato Verba Comercial"_s);
        auto *relatorio = aberta<payables::TfrmVbRelExt>();
        ASSERT_NE(relatorio, nullptr) << said().toStdString();
        ASSERT_TRUE(boxes.empty()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(relatorio, u"dia_relatorio_extrato_verba"_s);
        // The active seller with the lowest code is the one whose statement is expected to hold
        // the manual credit.
        const int vendedor = db().scalar(u"SELECT MIN(COD_VEND) FROM VD_VENDEDOR WHERE"
                                         " COD_EMP = 1 AND ATIVO = 'S'"_s)
                                 .toInt();
        relatorio->dblckPesqVendedor->setCurrentIndex(
            relatorio->dblckPesqVendedor->findData(vendedor));
        QStringList paginas;
        report::setPreviewHook(
            [&paginas](const report::Document &d, const QString &) {
                paginas << report::dumpPages(d);
            });
        // Two reports in a row from the same window, first entry by entry and then the balances.
        // Each call adds a text to the list, so index 0 and index 1 are these two in this order.
        relatorio->rbAna->setChecked(true);
        relatorio->actImprimirExecute();
        relatorio->rbSinII->setChecked(true);
        relatorio->actImprimirExecute();
        report::setPreviewHook({});
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_EQ(paginas.size(), 2);
        EXPECT_TRUE(paginas[0].contains(u"[ Extrato Analítico ]"_s));
        // The credit has to appear in the detailed report with its amount formatted; the summary
        // is recognised by its line with the total balance.
        EXPECT_TRUE(paginas[0].contains(formatFloat(u"#,##0.00"_s, DemoCreditoVerba)));
        EXPECT_TRUE(paginas[1].contains(u"Saldo Atual Total:"_s));
        relatorio->close();
    }

    // "PCP" → "Produção e Perdas": the demo record, open, is altered and its stock moved; then
    // it is listed moved, with its product made and the inputs of its tree, and frozen.
    void abreApontamentoDemo(production::TfrmMnuPCP *menu)
    {
        boxes.clear();
        linhaModulo(menu->menu(), u"Produção e Perdas"_s);
        auto *apont = aberta<production::TfrmPCPApontProducao>();
        ASSERT_NE(apont, nullptr) << said().toStdString();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(apont, u"dia_apontamento_producao"_s);
        // Looks for a record whose stock has not been moved yet. One that has been moved would
        // refuse the alteration, as the end of this method shows.
        ASSERT_TRUE(apont->dataset()->Locate(u"CONSIDERA_EST"_s, u"N"_s));
        apont->actAlterar->trigger();
        ASSERT_EQ(apont->dataset()->State(), db::DatasetState::Edit) << said().toStdString();
        boxes.answerYes().answerNo(); // no labels printed
        apont->btnMovimentaEstoque->click();
        // The first text is the question whether to move the stock, the second the report, of
        // which just the beginning is compared, and the third the question about the labels. The
        // answers were queued in the same order: yes, then no.
        EXPECT_TRUE(boxes.texts().value(1).startsWith(u"Estoque fis"_s)) << said().toStdString();
        EXPECT_EQ(boxes.texts().value(2), u"Deseja imprimir as etiquetas correspondentes?"_s);
        EXPECT_TRUE(apont->apontamento().estoqueMovido());
        ASSERT_EQ(apont->apontamento().itens.size(), 1);
        EXPECT_DOUBLE_EQ(apont->apontamento().itens[0].qtdProdLiq, DemoApontamentoQtd);
        EXPECT_FALSE(apont->apontamento().insumos.isEmpty());
        boxes.clear();
        // The same action that opened the record before must now be refused, because its stock has
        // been moved.
        apont->actAlterar->trigger();
        EXPECT_EQ(boxes.texts(), QStringList{u"Foi realizado movimentação de estoque relacionado a"
                                             " este apontamento. Impossível alterá-lo."_s});
        apont->close();
        abreEvolucaoProducaoDemo(menu);
    }

    // "PCP" → "Evolução da Produção": the moved record's post shows its product this year.
    void abreEvolucaoProducaoDemo(production::TfrmMnuPCP *menu)
    {
        boxes.clear();
        linhaModulo(menu->menu(), u"Evolução da Produção"_s);
        auto *evol = aberta<production::TrptrelPCPEvolProd>();
        ASSERT_NE(evol, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(evol, u"dia_evolucao_producao"_s);
        // The post is the lowest one that has production recorded; the demo's record was made at
        // it.
        const int posto = db().scalar(u"SELECT MIN(COD_POSTO) FROM PCP_APONTAMENTO_PRODUCAO WHERE"
                                      " COD_EMP = ?"_s,
                                      {DemoCompany})
                              .toInt();
        evol->UsaPosto(posto, u"POSTO"_s);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_EQ(evol->grdEvolucao->rowCount(), 1);
        // Ten with three decimals in Brazilian notation, not ten thousand: the quantity produced,
        // in the last column read here.
        EXPECT_EQ(evol->grdEvolucao->item(0, 15)->text(), u"10,000"_s);
        evol->close();
    }

    // "Comercial" → "Vendas" → "Força de Vendas": a sales-force system's file of two orders of
    // the demo customer, imported into open orders of the head office in one run.
    void capturaArquivoForcaVendas()
    {
        const QString dia = db().serverDateTime().date().toString(u"dd/MM/yyyy"_s);
        const QString arquivo = homePath(u"PEDIDOS_FV.TXT"_s);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Two orders of two lines each, a header that starts with 1 and an item that starts with
        // 2. The items are two of product 3 at 9.80 and one of product 4 at 16.50, with a decimal
        // point because the comma separates the fields. arg() puts the date in all four places at
        // once.
        f.write(u"1,2,2,%1,1,%1,,,\"PEDIDO FV\"\r\n2,3,9.80,2\r\n"
                "1,2,2,%1,1,%1,,,\"PEDIDO FV\"\r\n2,4,16.50,1\r\n"_s.arg(dia)
                    .toLatin1());
        f.close();
        auto *w = abreRotina<commercial::TF_vendas, sales::TfrmIntegracaoFV>(
            [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); }, u"Força de Vendas"_s,
            u"dia_integracao_fv"_s);
        ASSERT_NE(w, nullptr) << said().toStdString();
        w->edtArquivo->setText(arquivo);
        // The head office is found by the beginning of its entry, 001, wherever it stands in the
        // list.
        int matriz = -1;
        for (int i = 0; i < w->cbbFilial->count(); ++i)
            if (w->cbbFilial->itemText(i).startsWith(u"001-"_s))
                matriz = i;
        ASSERT_GE(matriz, 0);
        w->cbbFilial->setCurrentIndex(matriz);
        boxes.clear();
        boxes.answerYes();
        w->actCapturaArquivo->trigger();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confirma a captura do arquivo selecionado ?"_s});
        const QString log = w->mmoLog->toPlainText();
        EXPECT_TRUE(log.contains(u"Total de registros Capturados 2"_s)) << log.toStdString();
        // Customer, branch, open state and the remark from the file together pick out these two
        // orders among the others of the day.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_DIV = 1"
                              " AND COD_CLI = 2 AND OBS = 'PEDIDO FV' AND SITUACAO = 'A'"_s,
                              {DemoCompany})
                      .toInt(),
                  2);
        boxes.clear();
        w->close();
    }

    // "Clientes e Cobrança" → "Contas a Receber" → "Comissão - CR": the demo seller's
    // commissions on today's settlements (the demo's and the day's invoices') printed analytic
    // with her receipt and marked paid (Yes); printed again, they are among the paid ones.
    void quitaComissoesDoDia()
    {
        // The net commission of each of her instalments settled today, as its row must read:
        // Bruto - (Desconto + Juros) x Com.Vend., to the cent.
        const QString daVendedora =
            u" FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV ="
            " P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
            " WHERE P.COD_EMP = ? AND T.COD_VEND = ? AND P.VR_COMISSAO <> 0 AND P.DT_PAGTO >= ?"_s;
        // The values for the three question marks of the shared text, in their order: company,
        // seller and midnight of today. The same pair of text and values serves the list of rows
        // here and the counts after the payment.
        const QVariantList valores{DemoCompany, DemoCommissionSeller,
                                   QDateTime(QDate::currentDate(), QTime(0, 0))};
        int abertas = 0;
        double liquida = 0;
        {
            QSqlQuery q = db().exec(u"SELECT P.VR_PAR, P.DESCONTO, P.JUROS, P.VR_COMISSAO"_s +
                                        daVendedora + u" AND P.DT_BX_COMISSAO IS NULL"_s,
                                    valores);
            while (q.next()) {
                // Discount and interest reduce the commission in proportion. With a commission of
                // 50,00 on an instalment of 1.000,00 that had 20,00 of interest, 50 - 20 x 50 /
                // 1000 gives 49,00. Each row is rounded before it is added, as the printed rows
                // are.
                const double parcela = q.value(0).toDouble(), comissao = q.value(3).toDouble();
                liquida += ArredondaValor(comissao - (q.value(1).toDouble() +
                                                      q.value(2).toDouble()) *
                                                         comissao / parcela,
                                          2);
                ++abertas;
            }
        }
        // At least the settlements the demo was made with must be there; the day's own invoices
        // may add more, so the number is not fixed.
        ASSERT_GE(abertas, int(std::size(DemoSettledCommissions)));
        const QString total = formatFloat(u"#,##0.00"_s, ArredondaValor(liquida, 2));
        auto *w = abreRotina<receivables::TF_receber, payables::TfrmrptRelComissaoCR>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s); },
            u"Comissão - CR"_s, u"dia_comissao_cr"_s);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
        EXPECT_EQ(w->wwdtpFim->date(), QDate::currentDate());
        // Chosen by the beginning of the entry, the seller's code with three digits and a hyphen.
        escolhe(w->cbbVendedor, u"%1-"_s.arg(DemoCommissionSeller, 3, 10, QChar(u'0')));
        ASSERT_TRUE(w->rbAnalitico->isChecked());
        // Marking as paid is offered for the detailed report, which has just been seen to be the
        // one selected.
        ASSERT_TRUE(w->cbBaixa->isEnabled());
        QTest::mouseClick(w->cbBaixa, Qt::LeftButton);
        ASSERT_TRUE(w->cbBaixa->isChecked());
        QStringList paginas;
        report::setPreviewHook([&paginas](const report::Document &d, const QString &) {
            paginas << report::dumpPages(d);
        });
        boxes.clear();
        // The answer is for the question whether the printed commissions should be marked as paid;
        // the second box merely reports the result.
        boxes.answerYes();
        aciona(w, w->actImprimir);
        EXPECT_EQ(boxes.texts(),
                  (QStringList{u"Selecionado para efetuar a baixa das comissões exibidas no"
                               " relatório. Deseja continuar?"_s,
                               u"Quitação do relatório efetuada com sucesso!"_s}));
        ASSERT_FALSE(paginas.isEmpty()) << said().toStdString();
        // The demo's rows (49,00 and 14,70 net), the total net commission twice: the report's
        // and the receipt's, in words too.
        const QString vendedora = paginas.first();
        for (const QString &t : {u"EMPORIO SAO JORGE"_s, u"49,00"_s, u"14,70"_s,
                                 u"Total Comissão Liquida"_s, u"Recibo"_s,
                                 ValorPorExtenso(ArredondaValor(liquida, 2))})
            EXPECT_TRUE(vendedora.contains(t, Qt::CaseInsensitive)) << t.toStdString() << "\n" << vendedora.toStdString();
        // Blank, word and line feed make the total match as a whole text. It has to be there
        // exactly twice, once in the report and once in the receipt.
        EXPECT_EQ(vendedora.count(u" text "_s + total + u"\n"_s), 2) << vendedora.toStdString();
        // Counts the seller's instalments of today by whether the commission has a payment date.
        // As many as were open before must have one now, and none may be left without.
        const auto contagem = [&](const char *baixa) {
            return db().scalar(u"SELECT COUNT(*)"_s + daVendedora +
                                   u" AND P.DT_BX_COMISSAO IS "_s + QLatin1String(baixa),
                               valores)
                .toInt();
        };
        EXPECT_EQ(contagem("NOT NULL"), abertas);
        EXPECT_EQ(contagem("NULL"), 0);
        // Printed again among the paid ones: the same total, nothing to mark.
        paginas.clear();
        boxes.clear();
        // With the paid ones chosen there is nothing to mark, so the box has to be disabled and
        // the printing must come without a question.
        QTest::mouseClick(w->rbQuitados, Qt::LeftButton);
        EXPECT_FALSE(w->cbBaixa->isEnabled());
        aciona(w, w->actImprimir);
        report::setPreviewHook({});
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_FALSE(paginas.isEmpty());
        EXPECT_TRUE(paginas.first().contains(u" text "_s + total + u"\n"_s))
            << paginas.first().toStdString();
        w->close();
    }

    // "Comercial" → "Vendas" → "Ficha por Cliente II": the morning order's customer typed, the
    // day's products printed to the clerk's text printer, a file.
    void imprimeFichaDoCliente()
    {
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        // The lowest finalised order of today is the morning's; the customer and the first product
        // are read from it.
        const int manha = db().scalar(u"SELECT MIN(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = ?"
                                      " AND DATA >= ? AND SITUACAO = 'F'"_s,
                                      {DemoCompany, hoje})
                              .toInt();
        ASSERT_GT(manha, 0);
        const int cliente = db().scalar(u"SELECT COD_CLI FROM PV_PEDIDO WHERE COD_EMP = ?"
                                        " AND COD_PED = ?"_s,
                                        {DemoCompany, manha})
                                .toInt();
        // The items keep the product's code as text and the register keeps it as a number, so the
        // number is turned into text for the join.
        const QString produto =
            db().scalar(u"SELECT P.DESCRICAO FROM PV_PED_ITEM I JOIN CE_PRODUTOS P"
                        " ON P.COD_EMP = I.COD_EMP AND CAST(P.COD_PROD AS VARCHAR(25)) = I.COD_PROD"
                        " WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"_s,
                        {DemoCompany, manha})
                .toString();
        ASSERT_FALSE(produto.isEmpty());
        const QString arquivo = homePath(u"FICHA_CLIENTE_II.PRN"_s);
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        // The printer's path of the logged user is pointed at a file. It has to be set before the
        // printing, and the update names the user by the code in the program's own context.
        db().exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = ? WHERE COD_EMPRESA = ?"
                  " AND COD_USER = ?"_s,
                  {arquivo, DemoCompany, usuario.userCode});
        auto *w = abreRotina<commercial::TF_vendas, reports::TfrmFichaCliII>(
            [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); }, u"Ficha por Cliente II"_s,
            u"dia_ficha_cliente_ii"_s);
        ASSERT_NE(w, nullptr) << said().toStdString();
        EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
        digita(w->edtCodCli, QString::number(cliente));
        // The name is filled in when the customer's code is left, which shows that he was found.
        EXPECT_FALSE(w->edtRazaoSocial->text().isEmpty()) << said().toStdString();
        w->btnImprimir->click();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_EQ(w->stbPainel0->text(), u"Impressão Concluída!"_s);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file starts with the control byte 0x0F in front of the title. The hexadecimal escape
        // ends at the colon, as that is no hexadecimal digit, so the colons belong to the title.
        EXPECT_TRUE(bytes.startsWith("\x0f:: ERP TARVO :: FICHA DO CLIENTE II\r\n"));
        // Compared in Latin-1, the encoding in which the file is searched here, and by the first
        // twenty characters, as the column may cut a longer description.
        EXPECT_TRUE(bytes.contains(produto.left(20).toLatin1())) << bytes.toStdString();
        fechaJanelas();
    }
};

// The day of the test named, run as a program of its own (below).
void correComoPrograma(const QString &teste)
{
    // The child carries this mark in its environment. Returning at once keeps it from starting a
    // child of its own, should one of these starting tests run inside it.
    if (qEnvironmentVariableIsSet(kMarca))
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kMarca), u"1"_s);
    // The clerk's workstation and the database server keep the demo company's wall clock: the
    // day's windows search by the workstation's date, and the documents carry the issuer's
    // (fiscal times under any machine zone are checked where they are stamped).
    env.insert(u"TZ"_s, u"America/Sao_Paulo"_s);
    env.insert(u"PGTZ"_s, u"America/Sao_Paulo"_s); // the database server's sessions, likewise
    QProcess filho;
    filho.setProcessEnvironment(env);
    // Both output channels go into one text, so the failure message shows gtest's report and the
    // program's warnings in the order they came.
    filho.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same executable again, with a filter that leaves the one test named.
    filho.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter="_s + teste});
    // Five minutes for the whole day. A child still running by then ends the check with a failure,
    // and the QProcess kills it when it goes out of scope.
    ASSERT_TRUE(filho.waitForFinished(300000));
    const QString saida = QString::fromUtf8(filho.readAll());
    // The exit code alone is not enough: gtest also ends with 0 when the filter matches no test.
    // The text below, with its count of 1, shows that the test ran and passed, so a renamed test
    // does not go unnoticed.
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
    // Filling is checked at once, table by table. A big table left empty would be planned as a
    // small one and the guard over the statements would say nothing about it.
    tarvo::testing::FillAnotherCompany(db);
    for (const QString &tabela : tarvo::testing::LargeTables())
        ASSERT_GT(db.scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_s.arg(
                                tabela, tarvo::testing::CompanyColumn(tabela)),
                            {tarvo::testing::kAnotherCompany})
                      .toInt(),
                  0)
            << tabela.toStdString() << " has no rows of the other company";
}

// A statement of the day that reads a big table whole by its nature, found by a part of its
// text, and why.
struct LeituraInteira {
    // Searched for as a plain part of the statement's text, so it must repeat the wording exactly,
    // blanks included. When a statement is reworded it no longer matches and is reported again,
    // which is the moment to think about its reason anew.
    const char *trecho;
    // For the reader of the list; no check uses it.
    const char *motivo;
};
// The exceptions of the guard in the test below. A statement that contains one of these parts may
// read its table whole; any other that does so makes the test fail.
const LeituraInteira kLeiturasInteiras[] = {
    {"SELECT D.COD_DIV, P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO",
     "the purchase suggestion weighs every product its filters leave, with its branch stock"},
    {"SELECT 1 FROM CE_PRODUTOS WHERE COD_EMP = ? AND COALESCE(COD_CTCONT_INVENTARIO",
     "after the month's SPED processing, whether any product lacks its inventory account"},
    {"SELECT DISTINCT NBM FROM CE_PRODUTOS WHERE COD_EMP = ?",
     "SINTEGRA's NCM file lists the NCM of every product of the company"},
    {"SELECT P.COD_PROD, P.PROCODBAR, P.DESCRICAO, P.UNID, P.ICMS, P.VR_VENDA, P.VR_COMPRA, ",
     "a register's data file carries every product of the company sent to the registers"},
    {"SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ?",
     "the same file takes its branch's stock of those products in one read, not one per product"},
    {"SELECT COD_PED, DATA FROM CC_PEDIDO WHERE COD_EMP = ? AND SITUACAO <> 'C' ORDER BY DATA",
     "the purchase suggestion finds each product's last purchase among the company's orders"},
    {"D.COD_DIV = P.COD_DIV WHERE P.COD_EMP = ? ORDER BY P.COD_PED",
     "the purchase order window opens on the list of every order of the company, unfiltered"},
    {"SELECT R.MDFE_NUM, R.MDFE_SERIE AS SERIE, V.MODELO AS VEICULO, V.PLACA,",
     "the DAMDFE window opens on every authorised manifest of the branch not yet printed,"
     " unfiltered"},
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
        // Reads the settings the program itself reads, so the test's connection reaches the same
        // database without sharing the program's connection.
        db::TRyIniParameters ini;
        db::TRyConnectionConfig::ReadIniFile(ini);
        return db::Database::open(db::TRyConnectionConfig::MakeConnectionParameters(ini).Settings,
                                  u"conferencia"_s);
    }

    void antesDoPrograma() override
    {
        // The order of these three lines matters. The test's own connection is opened while no
        // recorder is set, so its reads are not recorded; the other company's rows are then in
        // place before the program asks anything; and the recorder is set last, for the
        // connections the program opens from here on.
        conferencia = abreConferencia();
        preencheOutraEmpresa(*conferencia);
        db::setRecorderOfNewConnections(&gravador);
    }
    // Taken off also when the test stops half way, so connections opened after this fixture are
    // not recorded.
    ~ClerkDayPlansTest() override { db::setRecorderOfNewConnections(nullptr); }
};

TEST_F(ClerkDayPlansTest, NoStatementOfTheDayReadsABigTableWhole)
{
    // The same day as the test above, now run for the statements it leaves in the recorder. If a
    // step failed, the list would be incomplete and the guard would judge half a day.
    trabalhaODia();
    if (HasFatalFailure())
        return;
    // From here on nothing more is to be recorded: first for connections still to be opened, then,
    // after the list has been copied, for the program's own.
    db::setRecorderOfNewConnections(nullptr);
    const std::vector<db::RecordedStatement> comandos = gravador.statements();
    programa().setStatementRecorder(nullptr);
    // A recorder that was not connected would leave an empty list, and a guard over no statements
    // passes. Over two hundred shows that the day was really recorded.
    ASSERT_GT(comandos.size(), 200u);
    // The day goes through every big table but the loads, which the logistics desk composes
    // (their roads have guards of their own), so the guard below looks at each.
    const QStringList foraDoDia{u"LG_ROMANEIO"_s, u"LG_ROMANEIO_ITENS"_s};
    for (const QString &tabela : tarvo::testing::LargeTables()) {
        if (foraDoDia.contains(tabela))
            continue;
        // The word boundaries keep a table from being found inside a longer name: an underscore
        // counts as part of a word, so CE_PRODUTOS is not seen in a name that goes on after it
        // with an underscore.
        const QRegularExpression nome(u"\\b%1\\b"_s.arg(tabela),
                                      QRegularExpression::CaseInsensitiveOption);
        EXPECT_TRUE(std::any_of(comandos.begin(), comandos.end(),
                                [&](const db::RecordedStatement &c) {
                                    return c.sql.contains(nome);
                                }))
            << tabela.toStdString() << " is read by no statement of the day";
    }
    // The table sqlite_stat1 exists just after statistics have been gathered, so it is looked up
    // in the schema first; deleting from a table that is not there would be an error.
    if (conferencia->engine() == db::Engine::Sqlite &&
        conferencia->scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"_s)
                .toInt() > 0) {
        // Planned as without statistics, as PostgreSQL's are: the demo's, gathered over a handful
        // of rows, say nothing of a company's real tables.
        conferencia->exec(u"DELETE FROM sqlite_stat1"_s);
        // SQLite loads the statistics together with the schema when a connection starts to use it.
        // A new connection is needed for the plans to be made without the rows just deleted.
        conferencia = abreConferencia();
    }
    // Also as a restore leaves the database (sizes counted, no statistics), where a status
    // that most orders share is priced as narrow as a period's dates.
    std::vector<tarvo::testing::PlanScan> leituras =
        tarvo::testing::ScansOfBigTables(*conferencia, comandos);
    // The same statements are planned a second time under other conditions. The note added to the
    // plan's line tells in a failure which of the two passes found it, and the results are moved
    // into one list.
    for (tarvo::testing::PlanScan &s : tarvo::testing::ScansWhenRestored(*conferencia, comandos)) {
        s.planLine += u", as restored"_s;
        leituras.push_back(std::move(s));
    }
    for (const tarvo::testing::PlanScan &s : leituras) {
        // Looks for a listed exception whose text is part of the statement. A scan that has one is
        // passed over.
        const auto inteira = std::find_if(
            std::begin(kLeiturasInteiras), std::end(kLeiturasInteiras),
            [&](const LeituraInteira &l) { return s.sql.contains(QLatin1String(l.trecho)); });
        if (inteira != std::end(kLeiturasInteiras))
            continue;
        // Not a fatal failure, so the loop goes on and one run lists all the statements that have
        // to be looked at, with the table and the plan's line for each.
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
    }
}

// "Clientes e Cobrança" → "Contas a Receber" → "Baixa - C.R": an invoice's instalment paid
// with a cheque typed at the counter ("Digitar Cheque"); then "Tesouraria" → "Manutenção de
// Cheques" → "Pesquisar" finds the cheque by its number, on the invoice's customer.
TEST_F(ClerkDayTest, AChequeTypedAtTheCounterIsFoundInTheChequeSearch)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The morning's order, invoiced as the day's first.
    int nf = 0;
    // The first order of this program's day, hence the 1. The payment below needs its invoice and
    // instalment.
    outraNota(1, nf);
    if (HasFatalFailure())
        return;
    auto *baixa = abreRotina<receivables::TF_receber, receivables::TF_bxcrp>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s); }, u"Baixa - C.R"_s,
        u"baixa_cr_cheque"_s);
    ASSERT_NE(baixa, nullptr);
    // The instalment's own amount is typed as the cheque's payment, so the title is settled in
    // full.
    const double valor = db().scalar(u"SELECT VR_PAR FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO ="
                                     " 'NF' AND TITULO = ? AND PARCELA = 1"_s,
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
    // The payment form is chosen from code, and its exit handler is called by hand because the
    // field is not really left. It is what enables the button for typing the cheque.
    escolhe(baixa->dblcboxFormaPagto, u"CHEQUE"_s);
    baixa->dblcboxFormaPagtoExit();
    ASSERT_TRUE(baixa->btnCadChq->isEnabled());
    // The cheque typed in its dialog, as the clerk does.
    QTimer digitacao;
    digitacao.setInterval(50);
    // The button's click opens the dialogue and waits in it, so the fields are filled in from this
    // timer's handler. Confirming closes it and lets the click return.
    QObject::connect(&digitacao, &QTimer::timeout, [&] {
        auto *d = qobject_cast<treasury::TfrmTs_DigChq *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        tarvo::testing::expectFitsClerkScreens(d, u"digitacao_cheque"_s);
        d->edtBanco->setText(u"1"_s);
        d->edtAgencia->setText(u"0456"_s);
        d->edtConta->setText(u"778899"_s);
        d->edtNumero->setText(u"850001"_s);
        QTest::mouseClick(d->btnConfirmar, Qt::LeftButton);
    });
    digitacao.start();
    QTest::mouseClick(baixa->btnCadChq, Qt::LeftButton);
    digitacao.stop();
    // Bank, branch, account and number joined by points. The bank was typed as 1 and has to come
    // back with three digits, 001, the form in which the stored cheque is looked for too.
    EXPECT_EQ(baixa->dbeCmc7->text(), u"001.0456.778899.850001"_s);
    // The dialog closed: the main window active again.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The rest of the payment is typed after the main window is active again, as the keys would
    // otherwise not reach the field.
    digita(baixa->dbeDataPagto, QDate::currentDate().toString(u"ddMMyyyy"_s));
    QTest::mouseClick(baixa->btnAdicionar, Qt::LeftButton);
    QTest::mouseClick(baixa->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    boxes.clear();
    // The cheque is found through the table that links it with the receivable, so it is both
    // stored and tied to this invoice.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM TS_CHEQUE C JOIN TS_CHEQUE_TITULO_CR L ON"
                          " L.CHEQUE_ID = C.CHEQUE_ID AND L.COD_EMP = C.COD_EMP WHERE C.COD_EMP = 1"
                          " AND C.NUM_CHEQ = '850001' AND C.COD_BAN = '001' AND L.TITULO_CR = ?"_s,
                          {nf})
                  .toInt(),
              1);

    auto *manutencao = abreRotina<treasury::TfrmMnuTesouraria, treasury::TfrmTs_Manutencao_Cheque>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Tesouraria"_s); },
        u"Manutenção de Cheques"_s, u"manutencao_cheques"_s);
    ASSERT_NE(manutencao, nullptr);
    QTimer pesquisa;
    pesquisa.setInterval(50);
    // Works the modal search: by cheque number, one hit, double click. The row is made current
    // just when exactly one was found.
    QObject::connect(&pesquisa, &QTimer::timeout, [&] {
        auto *d = qobject_cast<treasury::TfrmPesq_Cheque *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        tarvo::testing::expectFitsClerkScreens(d, u"pesquisa_cheque"_s);
        QTest::mouseClick(d->rdbNumCheque, Qt::LeftButton);
        d->edtNumCheque->setText(u"850001"_s);
        QTest::mouseClick(d->btnPesq, Qt::LeftButton);
        if (d->dbgPesqCheque->rowCount() == 1)
            d->dbgPesqCheque->setCurrentCell(0, 0);
        d->dbgPesqChequeDblClick();
        // If the double click did not close the search, it is rejected here. Otherwise the menu's
        // trigger would go on waiting; the check on the cheque's number below then shows the
        // failure.
        if (d->isVisible())
            d->reject();
    });
    pesquisa.start();
    manutencao->tbPesquisar->trigger();
    pesquisa.stop();
    // The window has taken over the cheque chosen in the search, and its grid of receivables names
    // the invoice the cheque paid and the customer.
    EXPECT_EQ(manutencao->Cheque().numCheq, u"850001"_s) << said().toStdString();
    ASSERT_EQ(manutencao->wwdbgrdTitRec->rowCount(), 1);
    EXPECT_EQ(manutencao->wwdbgrdTitRec->item(0, 2)->text(), QString::number(nf));
    EXPECT_FALSE(manutencao->wwdbgrdTitRec->item(0, 5)->text().isEmpty());
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
}

TEST(ClerkDay, PaysByAChequeAndFindsIt)
{
    correComoPrograma(u"ClerkDayTest.AChequeTypedAtTheCounterIsFoundInTheChequeSearch"_s);
}

// "PCP" → "Gerar Necessidades": the plan search opens at once; the demo plan chosen shows the
// needs the demo generated, and "Atualizar" generates them again once asked.
TEST_F(ClerkDayTest, TheFactoryOpensThePlansNeedsFromItsMenu)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTreeWidget *tree = window->menuTree();
    QTreeWidgetItem *pcp = tree->findItems(u"PCP"_s, Qt::MatchExactly).value(0);
    ASSERT_NE(pcp, nullptr);
    clica(tree, pcp);
    auto *menu = aberta<production::TfrmMnuPCP>();
    ASSERT_NE(menu, nullptr) << said().toStdString();
    // The plan search opens by itself with the window. This mark is needed because nothing else
    // afterwards would tell whether it came.
    bool buscaVista = false;
    QTimer busca;
    busca.setInterval(50);
    QObject::connect(&busca, &QTimer::timeout, [&] {
        auto *d = qobject_cast<production::TfrmPCPPesqPlanoProd *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        buscaVista = true;
        tarvo::testing::expectFitsClerkScreens(d, u"dia_pesquisa_plano_necessidades"_s);
        // Accepts the plan on which the search stands when it opens, without searching for one.
        d->accept();
    });
    busca.start();
    linhaModulo(menu->menu(), u"Gerar Necessidades"_s);
    busca.stop();
    EXPECT_TRUE(buscaVista);
    auto *necessidades = aberta<production::TfrmPCPNecessidades>();
    ASSERT_NE(necessidades, nullptr) << said().toStdString();
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    tarvo::testing::expectFitsClerkScreens(necessidades, u"dia_necessidades"_s);
    EXPECT_FALSE(necessidades->edtCodNeces->text().isEmpty());
    EXPECT_GT(necessidades->grdItens->rowCount(), 0);
    // Kept to compare with the number after generating again: the needs are to be replaced and not
    // added to the ones already there.
    const int insumos = necessidades->grdInsumos->rowCount();
    EXPECT_GT(insumos, 0);
    boxes.answerYes();
    QTest::mouseClick(necessidades->btnGerarNecessidades, Qt::LeftButton);
    // The needs already exist from the demo, so this question must come. Its answer was given
    // before the click.
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Necessidade de itens já gerado, deseja gerar novamente?"_s});
    EXPECT_EQ(necessidades->grdInsumos->rowCount(), insumos);
    // One set of needs is left for the company, the second generation having taken the place of
    // the first.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PCP_NECESSIDADES WHERE COD_EMP = ?"_s,
                          {DemoCompany})
                  .toInt(),
              1);
    necessidades->close();
    menu->close();
}

TEST(ClerkDay, OpensThePlansNeedsFromTheProductionMenu)
{
    correComoPrograma(u"ClerkDayTest.TheFactoryOpensThePlansNeedsFromItsMenu"_s);
}

// "Clientes e Cobrança" → "Tesouraria" → "Movimentação Cheques": the cheque received at the
// counter moved from "Disponível" into the batch and deposited into the demo bank account, the
// cash box's entry of its amount written with it.
TEST_F(ClerkDayTest, TheDaysChequeIsDepositedIntoTheBankAccount)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *mov = abreRotina<treasury::TfrmMnuTesouraria, treasury::TfrmMovimentacaoCheques>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Tesouraria"_s); },
        u"Movimentação Cheques"_s, u"movimentacao_cheques"_s);
    ASSERT_NE(mov, nullptr);
    // The first choice of origin lists the available cheques, from which one is moved into the
    // batch.
    QTest::mouseClick(mov->rdgOrigem->button(0), Qt::LeftButton);
    int linha = -1;
    // The cheque is found by its number in column 5, with the leading zeros it is shown with.
    for (int r = 0; r < mov->wwdbgrdCheqDisp->rowCount(); ++r)
        if (mov->wwdbgrdCheqDisp->item(r, 5)->text() == u"000101"_s)
            linha = r;
    ASSERT_GE(linha, 0) << said().toStdString();
    mov->wwdbgrdCheqDisp->setCurrentCell(linha, 0);
    QTest::mouseClick(mov->sbtInclui, Qt::LeftButton);
    // The batch's total after one cheque has been moved in is the cheque's amount, the same 250
    // expected in the cash box's entry.
    EXPECT_EQ(mov->edtTotalDep->text(), u"250,00"_s);
    // The second choice of destination is the deposit, which asks for a date and a bank account.
    QTest::mouseClick(mov->rdgDestino->button(1), Qt::LeftButton);
    digita(mov->mskDataDeposito, QDate::currentDate().toString(u"ddMMyy"_s));
    escolhe(mov->dblckContaCorrenteDep, u"001 | 1234 | 56789-0"_s);
    // Opens the panel for the cash box's entry. It is filled in before the deposit is confirmed,
    // as that click writes the cheque's new state and the entry together.
    QTest::mouseClick(mov->btnIntegracaoMC, Qt::LeftButton);
    const int caixa = db().scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = 1 AND"
                                  " DESCRICAO = 'CAIXA'"_s)
                          .toInt();
    escolhe(mov->painelCaixa->cbbPortador,
            QString::number(caixa).rightJustified(3, u'0') + u"-CAIXA"_s);
    escolhe(mov->painelCaixa->cbbConta, u"2.01"_s);
    boxes.answerYes();
    QTest::mouseClick(mov->btnDepositar, Qt::LeftButton);
    // The question and the report both name the number of cheques and the two states, so a batch
    // with another cheque in it or a wrong destination is seen in the texts.
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Deseja realmente alterar 1 cheques de Disponível para Depositado?"_s,
                           u"1 cheques foram alterados de Disponível para Depositado!"_s}));
    boxes.clear();
    // The deposited cheque has its new state and points to the account it was deposited into; the
    // account is reached by its code and checked by its number.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM TS_CHEQUE C JOIN TS_CONTACORRENTE A ON"
                          " A.COD_EMP = C.COD_EMP AND A.COD_CC = C.DEP_COD_CC WHERE C.COD_EMP = 1"
                          " AND C.NUM_CHEQ = '000101' AND C.STATUS = '2' AND A.CONTACORRENTE ="
                          " '56789-0'"_s)
                  .toInt(),
              1);
    // The entry in the box for the same 250, marked with "D".
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE COD_EMP = 1 AND COD_PORT = ?"
                          " AND TIPO_INTEGRACAO = 2 AND VR_MOVIM = 250 AND DEB_CRED = 'D'"_s,
                          {caixa})
                  .toInt(),
              1);
    // The batch is empty again after the deposit, which also lets the window close without a
    // question.
    EXPECT_EQ(mov->wwdbgrdCheqDep->rowCount(), 0);
    EXPECT_TRUE(mov->close());
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
}

TEST(ClerkDay, DepositsTheDaysCheque)
{
    correComoPrograma(u"ClerkDayTest.TheDaysChequeIsDepositedIntoTheBankAccount"_s);
}

// After the day's first invoice: "Clientes e Cobrança" → "Contas a Pagar" → "Titulos em Aberto"
// prints the demo's open payables by due date, "Contas a Receber" → "Por vencimento" the open
// receivables due in the same span and "Titulos em atraso - C.R" those overdue a year on, each
// grand total the database's sum of those instalments; "Análise Semanal de Contas" prints the
// payables due in the days ahead, or says there are none.
TEST_F(ClerkDayTest, PrintsTheOpenPayablesAndTheReceivablesByDueDate)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The day's first invoice: receivables with the order's payment condition.
    int nf = 0;
    outraNota(1, nf);
    if (HasFatalFailure())
        return;
    // A year back and a year on from today, wide enough for what the demo and the day's invoice
    // have open. The reports and the sums below use the same two dates.
    const QDate de = QDate::currentDate().addYears(-1);
    const QDate ate = QDate::currentDate().addYears(1);
    std::vector<report::Document> impressos;
    report::setPreviewHook(
        [&impressos](const report::Document &d, const QString &) { impressos.push_back(d); });
    // The texts after the last time `rotulo` is printed.
    const auto depoisDe = [](const report::Document &d, const QString &rotulo) {
        // Gathers the texts in the order they are laid out and takes the one after the last
        // occurrence of the label. A label used for subtotals too, as in "Valor Total:", "10,00",
        // "Valor Total:", "35,00", gives "35,00". A label that is not there, or has nothing after
        // it, gives an empty text.
        QStringList textos;
        for (const report::Page &p : d.pages)
            for (const report::Element &e : p.elements)
                if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
                    textos << e.text;
        const qsizetype i = textos.lastIndexOf(rotulo);
        return i < 0 ? QString() : textos.value(i + 1);
    };

    auto *pagar = abreRotina<receivables::Tf_pagar, payables::TfrmTitAbertoCP>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Pagar"_s); },
        u"Titulos em Aberto"_s, u"dia_titulos_aberto_cp"_s);
    ASSERT_NE(pagar, nullptr);
    pagar->wwdtpIni->setDate(de);
    pagar->wwdtpFim->setDate(ate);
    QTest::mouseClick(pagar->rbDataVencto, Qt::LeftButton);
    aciona(pagar, pagar->actImprimir);
    // The prints are told apart by their place in the list, so each one is counted right after its
    // report: the first here, the second and the third below.
    ASSERT_EQ(impressos.size(), 1u) << said().toStdString();
    // The database's own sum of the open instalments in the span. It is joined with the titles as
    // a report on titles has to be, so an instalment without one would not count.
    const double aPagar =
        db().scalar(u"SELECT SUM(P.VR_PARCELA) FROM CP_PARCELAS P JOIN CP_TITULOS T ON"
                    " T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND T.TITULO ="
                    " P.COD_TITULO AND T.TIPO_TITULO = P.TIPO WHERE P.COD_EMPR = ? AND"
                    " P.DT_PAGTO IS NULL AND P.DT_VENCTO BETWEEN ? AND ?"_s,
                    {DemoCompany, de, ate})
            .toDouble();
    ASSERT_GT(aPagar, 0);
    EXPECT_EQ(depoisDe(impressos[0], u"Valor Total:"_s), formatFloat(u"#,0.00;-#,0.00"_s, aPagar));

    auto *receber = abreRotina<receivables::TF_receber, receivables::TR_tit_venc>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s); },
        u"Por vencimento"_s, u"dia_titulos_vencimento_cr"_s);
    ASSERT_NE(receber, nullptr);
    receber->wwdtpIni->setDate(de);
    receber->wwdtpFim->setDate(ate);
    QTest::mouseClick(receber->btnImprimir, Qt::LeftButton);
    ASSERT_EQ(impressos.size(), 2u) << said().toStdString();
    // The end is written as before midnight of the following day, so an instalment due on the last
    // day counts even when its date carries a time. The joins ask for the title and its customer.
    const double aReceber =
        db().scalar(u"SELECT SUM(P.VR_PAR) FROM CR_PARCELAS P JOIN CR_TITULO T ON"
                    " T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO"
                    " AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE JOIN TCLIENTES C ON"
                    " C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI WHERE P.COD_EMP = ? AND"
                    " P.DT_PAGTO IS NULL AND P.DT_VECTO >= ? AND P.DT_VECTO < ?"_s,
                    {DemoCompany, QDateTime(de, QTime(0, 0)), QDateTime(ate.addDays(1), QTime(0, 0))})
            .toDouble();
    ASSERT_GT(aReceber, 0);
    EXPECT_EQ(depoisDe(impressos[1], u"Valor Total:"_s), formatFloat(u"#,###,##0.00"_s, aReceber));

    // "Titulos em atraso - C.R" a year on: every open instalment of an open title.
    auto *atraso = abreRotina<receivables::TF_receber, receivables::TR_tit_atraso>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Receber"_s); },
        u"Titulos em atraso - C.R"_s, u"dia_titulos_atraso_cr"_s);
    ASSERT_NE(atraso, nullptr);
    // With the base date a year ahead, the open instalments due by then count as overdue, so the
    // report has rows whatever the demo's due dates are.
    atraso->wwdtpBase->setDate(ate);
    QTest::mouseClick(atraso->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(impressos.size(), 3u) << said().toStdString();
    QSqlQuery abertas = db().exec(
        u"SELECT COUNT(*), SUM(P.VR_PAR) FROM CR_PARCELAS P JOIN CR_TITULO T ON"
        " T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND"
        " T.TIPO = P.TIPO AND T.SERIE = P.SERIE JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND"
        " C.COD_CLI = T.COD_CLI JOIN TCPG G ON G.COD_EMP = T.COD_EMP AND G.COD_PAGTO ="
        " T.COD_PAGTO WHERE P.COD_EMP = ? AND T.SITUACAO = 'A' AND P.DT_PAGTO IS NULL AND"
        " T.VALOR IS NOT NULL AND P.DT_VECTO < ?"_s,
        {DemoCompany, QDateTime(ate.addDays(1), QTime(0, 0))});
    ASSERT_TRUE(abertas.next());
    ASSERT_GT(abertas.value(0).toInt(), 0);
    bool total = false;
    // The grand total stands on the last page as one text with the number of records and the
    // amount, so it is built in the same words and compared whole.
    for (const report::Element &e : impressos[2].pages.back().elements)
        total = total || e.text == u"Total de Registros %1 Valor total %2"_s.arg(
                                       abertas.value(0).toInt())
                                       .arg(formatFloat(u"###,##0.00"_s,
                                                        abertas.value(1).toDouble()));
    abertas.finish();
    EXPECT_TRUE(total) << report::dumpPages(impressos[2]).right(600).toStdString();

    // "Análise Semanal de Contas" from today, both kinds: the titles and cheques of the span.
    auto *semanal = abreRotina<receivables::Tf_pagar, payables::TrptrelAcompSemCP>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Contas a Pagar"_s); },
        u"Análise Semanal de Contas"_s, u"dia_analise_semanal_cp"_s);
    ASSERT_NE(semanal, nullptr);
    // The third choice of the group covers both kinds, titles and cheques.
    semanal->wwrdgPesq->button(2)->click();
    aciona(semanal, semanal->actImprimir);
    // The end of the span comes from the function of the analysis itself, as it follows from the
    // day of the test; the sum below then covers the same days.
    const QDate fim = payables::FimAnaliseSemanal(QDate::currentDate(), 5);
    // Titles of type CH are left out of the sum, because the total compared here is that of the
    // bills.
    const double naSemana =
        db().scalar(u"SELECT SUM(P.VR_PARCELA) FROM CP_PARCELAS P JOIN CP_TITULOS T ON"
                    " T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND T.TITULO ="
                    " P.COD_TITULO AND T.TIPO_TITULO = P.TIPO WHERE P.COD_EMPR = ? AND"
                    " P.DT_PAGTO IS NULL AND T.TIPO_TITULO <> 'CH' AND P.DT_VENCTO BETWEEN ? AND ?"_s,
                    {DemoCompany, QDate::currentDate(), fim})
            .toDouble();
    // Whether something falls due in these days depends on the day the test runs, so both outcomes
    // have a check: the total of the print, or the message that there is nothing to print.
    if (naSemana > 0) {
        ASSERT_GE(impressos.size(), 4u) << said().toStdString();
        EXPECT_EQ(depoisDe(impressos[3], u"Total Geral  :"_s), formatFloat(u"#,##0.00"_s, naSemana));
    } else {
        EXPECT_TRUE(boxes.texts().contains(
            u"Não existem dados de duplicatas/boletos no período especificado."_s))
            << said().toStdString();
    }
    boxes.clear();
    report::setPreviewHook({});
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    fechaJanelas();
}

TEST(ClerkDay, PrintsTheTitleReportsFromTheirMenuRows)
{
    correComoPrograma(u"ClerkDayTest.PrintsTheOpenPayablesAndTheReceivablesByDueDate"_s);
}

// The bank's statement of the day, as its file arrives: the demo's deposit from the cash box,
// the supplier paid from the bank, the customer's boleto paid for the morning's invoice
// (identified by its title number) and the account's fee.
QByteArray extratoDoDia(int nf, double valorTitulo)
{
    const QDate hoje = QDate::currentDate();
    const auto id = [&](int documento, int linha) {
        return hoje.toString(u"yyyy"_s) + QString::number(documento).rightJustified(10, u'0')
               + hoje.toString(u"MMdd"_s) + QString::number(linha).rightJustified(2, u'0');
    };
    // The amounts are whole numbers of ten-thousandths: 7.5 becomes 75000. Rounding, and not
    // cutting, keeps a product that falls just below a whole number in binary from losing one.
    const auto dez = [](double v) { return std::int64_t(std::llround(v * 10000.0)); };
    // Four lines: the first two have a counterpart in the bank's entries, the third carries the
    // invoice's number, and the fee has none. The test's counts of four imported, two paired and
    // one pending follow from this.
    const QList<treasury::TransacaoExtratoDemo> linhas{
        {hoje, id(0, 1), u"DEPÓSITO EM DINHEIRO AG 1234"_s, dez(100)},
        {hoje, id(0, 2), u"PAGTO BOLETO LIMPEZA AZUL"_s, -dez(DemoSettledPayable)},
        {hoje, id(nf, 3), u"LIQUIDAÇÃO COBRANÇA"_s, dez(valorTitulo)},
        {hoje, id(0, 4), u"TARIFA MANUTENÇÃO CONTA"_s, -dez(7.5)}};
    return treasury::ExtratoOFXDemonstracao(
        {u"0033"_s, QString::fromUtf16(DemoBancoAgencia), QString::fromUtf16(DemoBancoConta),
         QDate(hoje.year(), hoje.month(), 1), hoje, dez(10000 + 100 - DemoSettledPayable)},
        linhas);
}

// "Caixa e Bancos" → "Lançamentos" on the bank: "Arquivo OFX" imports the day's statement and
// pairs the deposit and the supplier's payment with their entries; the boleto credit, ticked
// and reconciled alone, settles the morning's invoice from the bank; the fee stays pending.
TEST_F(ClerkDayTest, TheBanksStatementIsImportedAndItsBoletoCreditSettlesTheInvoice)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int nf = 0;
    outraNota(1, nf);
    if (HasFatalFailure())
        return;
    // One instalment is required because the statement's credit is for the whole title; over
    // several instalments it could not settle exactly one of them.
    ASSERT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                          " AND TITULO = ?"_s,
                          {nf})
                  .toInt(),
              1);
    const double valor = db().scalar(u"SELECT VALOR FROM CR_TITULO WHERE COD_EMP = 1 AND TIPO ="
                                     " 'NF' AND TITULO = ?"_s,
                                     {nf})
                             .toDouble();
    ASSERT_GT(valor, 0);
    QDir().mkpath(homePath(u"Extratos"_s));
    const QString arquivo = homePath(u"Extratos/EXTRATO_033.ofx"_s);
    {
        // The braces end the file's life here. It is flushed and closed before the window imports
        // it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(extratoDoDia(nf, valor));
    }
    fechaJanelas();
    boxes.clear();
    auto *lanc = abreRotina<receivables::TfrmMnuCaixaeBancos, treasury::TfrmCXLancamentos>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Caixa e Bancos"_s); }, u"Lançamentos"_s,
        u"lancamentos_banco"_s);
    ASSERT_NE(lanc, nullptr);
    // The bank is one of the carriers in the same table as the cash box. Choosing it is what makes
    // the statement's part of the window visible, as asserted below.
    const int banco =
        db().scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = 1 AND DESCRICAO = 'BANCO'"_s)
            .toInt();
    escolhe(lanc->dblckPortador, QString::number(banco).rightJustified(3, u'0'));
    QTest::mouseClick(lanc->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(lanc->grpExtrato->isVisible());
    // Answers the file dialogue of the import with the path given to it, so no dialogue has to be
    // worked.
    tarvo::ui::ScriptedFilePicker arquivos;
    arquivos.choose(arquivo);
    boxes.answerYes(); // the automatic reconciliation
    boxes.answerNo();  // the deposit stands for no receivable: none keyed for it
    QTest::mouseClick(lanc->btnOFX, Qt::LeftButton);
    // Exactly two questions: a third one would mean that another line of the statement had asked
    // for a decision.
    ASSERT_EQ(boxes.texts().size(), 2) << said().toStdString();
    EXPECT_TRUE(boxes.texts()[0].startsWith(u"Existem um ou mais lançamentos que condizem"_s));
    boxes.clear();
    const auto conta = [&](const QString &sql) {
        return db().scalar(sql, {banco}).toInt();
    };
    // The import brings in the four lines and marks two as reconciled, the deposit and the
    // supplier's payment; after that no entry of the bank may be left without its counterpart.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CX_EXTRATO WHERE COD_EMP = 1 AND COD_PORT = ?"_s), 4);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CX_EXTRATO WHERE COD_EMP = 1 AND COD_PORT = ? AND"
                    " FLAG = 'S'"_s),
              2);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE COD_EMP = 1 AND COD_PORT = ? AND"
                    " COALESCE(FLAG_CONCILIACAO, 'N') <> 'S'"_s),
              0);
    ASSERT_EQ(lanc->wwdbgrdConciliacao->rowCount(), 4);
    tarvo::testing::expectFitsClerkScreens(lanc, u"dia_extrato_importado"_s);

    // The boleto's credit is found by its description in column 4; the order of the lines in the
    // grid is not relied on.
    int linha = -1;
    for (int r = 0; r < lanc->wwdbgrdConciliacao->rowCount(); ++r)
        if (lanc->wwdbgrdConciliacao->item(r, 4)->text() == u"LIQUIDAÇÃO COBRANÇA"_s)
            linha = r;
    ASSERT_GE(linha, 0);
    ASSERT_TRUE(lanc->LancTransacoes());
    // The line is ticked by the keyboard: the grid gets the focus, the row is made current, and
    // the blank key turns its mark on. The total of what is selected then appears.
    lanc->wwdbgrdConciliacao->setFocus();
    lanc->wwdbgrdConciliacao->setCurrentCell(linha, 0);
    QTest::keyClick(lanc->wwdbgrdConciliacao, Qt::Key_Space);
    EXPECT_TRUE(lanc->grpTotSelec->isVisible());
    tarvo::testing::expectFitsClerkScreens(lanc, u"dia_extrato_marcado"_s);
    // With nothing but the credit ticked there is no entry to pair it with, so the reconciliation
    // has to settle the title that the line names.
    QTest::mouseClick(lanc->btnConciliacao, Qt::LeftButton);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                          " AND TITULO = ? AND DT_PAGTO IS NULL"_s,
                          {nf})
                  .toInt(),
              0);
    // The entry and the statement's line are joined by the reconciliation's number. There must be
    // one such entry, for the invoice's value.
    QSqlQuery e = db().exec(u"SELECT M.VR_MOVIM, M.TIPO_MOVTO, M.TIPO_INTEGRACAO, M.ID_CONC FROM"
                            " CX_MOVIMENTO M JOIN CX_EXTRATO E ON E.COD_EMP = M.COD_EMP AND"
                            " E.COD_PORT = M.COD_PORT AND E.ID_CONC = M.ID_CONC WHERE"
                            " M.COD_EMP = 1 AND M.COD_PORT = ? AND E.DESC_TRANS = ?"_s,
                            {banco, u"LIQUIDAÇÃO COBRANÇA"_s});
    ASSERT_TRUE(e.next()) << said().toStdString();
    EXPECT_DOUBLE_EQ(e.value(0).toDouble(), valor);
    EXPECT_EQ(e.value(1).toString(), u"A"_s);
    EXPECT_EQ(e.value(2).toInt(), 1);
    EXPECT_FALSE(e.next());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CX_EXTRATO WHERE COD_EMP = 1 AND COD_PORT = ? AND"
                    " COALESCE(FLAG, 'N') <> 'S'"_s),
              1); // the fee
    tarvo::testing::expectFitsClerkScreens(lanc, u"dia_extrato_conciliado"_s);
    lanc->close();
}

TEST(ClerkDay, ImportsTheBankStatementAndSettlesFromIt)
{
    correComoPrograma(
        u"ClerkDayTest.TheBanksStatementIsImportedAndItsBoletoCreditSettlesTheInvoice"_s);
}

// "Clientes e Cobrança" → "Tesouraria" → "Fluxo de Caixa": the demo's seven weeks processed as
// they stand; the day's invoice instalment is counted in the forecast column of its week.
TEST_F(ClerkDayTest, TheCashFlowForecastHoldsTheDaysReceivable)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int nf = 0;
    outraNota(1, nf);
    if (HasFatalFailure())
        return;
    auto *fluxo = abreRotina<treasury::TfrmMnuTesouraria, treasury::TfrmTS_FluxoCaixa1>(
        [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Tesouraria"_s); }, u"Fluxo de Caixa"_s,
        u"fluxo_caixa"_s);
    ASSERT_NE(fluxo, nullptr);
    // Processes the periods as the demo set them up, with nothing typed, and the window has to
    // move on to its second page.
    QTest::mouseClick(fluxo->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    ASSERT_EQ(fluxo->pgcFluxoCaixa->currentIndex(), 1);
    QSqlQuery q = db().exec(u"SELECT DT_VECTO FROM CR_PARCELAS WHERE COD_EMP = 1 AND TIPO = 'NF'"
                            " AND TITULO = ? AND DT_PAGTO IS NULL ORDER BY PARCELA"_s,
                            {nf});
    ASSERT_TRUE(q.next());
    // Just the first open instalment is followed; with its due date the period it belongs to is
    // looked for.
    const QDate vecto = db::toDateTime(q.value(0)).date();
    const QList<treasury::PeriodoFluxoCaixa> periodos =
        treasury::TdmTesouraria(db()).Periodos(1, treasury::TipoFluxoCaixa::Previsto);
    // Periods that are not in use are passed over, and both ends count as inside. -1 stays when
    // the date falls outside them all, which the assertion reports with the date.
    int n = -1;
    for (int i = 0; i < periodos.size(); ++i)
        if (periodos[i].usado() && vecto >= periodos[i].dtIni && vecto <= periodos[i].dtFim)
            n = i;
    ASSERT_GE(n, 0) << vecto.toString(Qt::ISODate).toStdString();
    // The column holds the receivables of the whole company, so the expected value is the sum over
    // the period and not the invoice alone. The day after the last is excluded, which takes the
    // last day in with any time.
    const double esperado =
        db().scalar(u"SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE COD_EMP = 1 AND DT_PAGTO IS NULL"
                    " AND DT_VECTO >= ? AND DT_VECTO < ?"_s,
                    {periodos[n].dtIni, periodos[n].dtFim.addDays(1)})
            .toDouble();
    EXPECT_GT(esperado, 0);
    // Starts at -1 so that a forecast without the receivables row is told apart from one whose
    // value is zero; an empty cell counts as 0.
    double visto = -1;
    for (const treasury::LinhaFluxoCaixa &l : fluxo->previsto->linhas())
        if (l.evento == u"Títulos a Receber"_s)
            visto = l.periodos[n].value_or(0);
    EXPECT_DOUBLE_EQ(visto, esperado);
    fluxo->pgcFluxoCaixa->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(fluxo, u"fluxo_caixa_previsao"_s);
}

TEST(ClerkDay, SeesTheDaysReceivableInTheCashFlow)
{
    correComoPrograma(u"ClerkDayTest.TheCashFlowForecastHoldsTheDaysReceivable"_s);
}

// "Tesouraria" → "Demonstração de Resultados" printed before and after the day's first
// invoice: the month's "VENDAS DO MÊS" grows by the invoice's amount, and the statement's
// expense lines are the demo company's expense accounts.
class ClerkDayStatementTest : public ClerkDayTest {
protected:
    // The month's statement as the controller prints it; its month's sales.
    double vendasDoMes()
    {
        auto *w = abreRotina<treasury::TfrmMnuTesouraria, treasury::TfrmRelDemoResult>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Tesouraria"_s); },
            u"Demonstração de Resultados"_s, u"demonstracao_resultados"_s);
        // The method returns a value and so cannot use ASSERT: it reports with EXPECT and returns
        // -1, which the test refuses because sales cannot be below zero.
        EXPECT_NE(w, nullptr);
        if (!w)
            return -1;
        report::Document impresso;
        // The hook keeps the last document handed over. It is taken off right after the click,
        // before the local document it refers to is gone.
        report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        report::setPreviewHook({});
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_EQ(impresso.pages.size(), 1u);
        const QString texto = report::dumpPages(impresso);
        for (const QString &t : {u"VENDAS DO MÊS"_s, u"ENERGIA ELETRICA"_s, u"ADMINISTRATIVAS"_s})
            EXPECT_TRUE(texto.contains(t)) << t.toStdString();
        // The short name is declared further down in the class; that works because the bodies of
        // member functions are compiled when the class is complete. The figures are read from the
        // window's last statement and not parsed out of the print.
        const Demonstracao &d = w->UltimaDemonstracao();
        EXPECT_EQ(d.meses, 1);
        return d.rodape[0] ? d.rodape[0]->ValorVendas : -1;
    }
    using Demonstracao = treasury::Demonstracao;
};

TEST_F(ClerkDayStatementTest, TheMonthsIncomeStatementCarriesTheDaysSale)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The sales before the invoice are the base. The test looks at the growth, so it does not
    // matter what the demo had already sold in the month.
    const double antes = vendasDoMes();
    ASSERT_GE(antes, 0);
    int nf = 0;
    outraNota(1, nf);
    if (HasFatalFailure())
        return;
    const double valor =
        db().scalar(u"SELECT VR_NF FROM NF_LANC WHERE COD_EMP = 1 AND NF = ?"_s, {nf}).toDouble();
    ASSERT_GT(valor, 0);
    const double depois = vendasDoMes();
    // Both sides are rounded to cents, since the difference of two sums in binary carries small
    // remainders that would spoil an exact comparison.
    EXPECT_EQ(ArredondaValor(depois - antes, 2), ArredondaValor(valor, 2));
}

TEST(ClerkDay, PrintsTheMonthsIncomeStatement)
{
    correComoPrograma(u"ClerkDayStatementTest.TheMonthsIncomeStatementCarriesTheDaysSale"_s);
}

// "Tesouraria" → "Balanço Patrimonial" printed before and after the day's first invoice, the
// branch without closings printed without a previous balance: the asset and liability
// sections are there and "CONTAS A RECEBER" grows by the invoice's open instalments.
class ClerkDayBalanceTest : public ClerkDayTest {
protected:
    // The month's balance sheet as the controller prints it; its receivables.
    double contasAReceber()
    {
        auto *w = abreRotina<treasury::TfrmMnuTesouraria, treasury::TrptrelBalancoPatrimonial>(
            [&] { linhaPrincipal(u"Clientes e Cobrança"_s, u"Tesouraria"_s); },
            u"Balanço Patrimonial"_s, u"balanco_patrimonial"_s);
        EXPECT_NE(w, nullptr);
        if (!w)
            return -1;
        // The branch proposed by the window is kept for the test, which has to sum the instalments
        // of that same branch.
        filial_ = w->cbbFilial->currentData().toInt();
        report::Document impresso;
        report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
        boxes.answerNo(); // no opening balance
        QTest::mouseClick(w->btnImprimir, Qt::LeftButton);
        report::setPreviewHook({});
        // Exactly one question, the one about the previous balance that was answered with no. A
        // second one would mean that the sheet asked for something else.
        EXPECT_EQ(boxes.count(), 1) << said().toStdString();
        EXPECT_EQ(impresso.pages.size(), 1u);
        const QString texto = report::dumpPages(impresso);
        for (const QString &t : {u"ATIVO"_s, u"ESTOQUE"_s, u"PASSIVO"_s, u"CONTAS A PAGAR"_s,
                                 u"LUCRO ACUMULADO NO PERÍODO :"_s})
            EXPECT_TRUE(texto.contains(t)) << t.toStdString();
        // In the dump the amount is the element that follows the label, so the pattern spans two
        // lines: the label, then the position and the text. It accepts thousands points, two
        // decimals and a minus sign.
        static const QRegularExpression linha(
            u"text CONTAS A RECEBER\n1 [0-9.]+ [0-9.]+ text (-?[0-9.]+,[0-9]{2})\n"_s);
        const QRegularExpressionMatch m = linha.match(texto);
        EXPECT_TRUE(m.hasMatch()) << texto.toStdString();
        // A copy that can be changed: the points are removed and the comma becomes a point, so
        // 1.234,56 turns into 1234.56 before it is read as a number. Without a match -1 is
        // returned, as for a window that did not open.
        QString valor = m.captured(1);
        return m.hasMatch() ? valor.remove(u'.').replace(u',', u'.').toDouble() : -1;
    }
    int filial_ = 0;
};

TEST_F(ClerkDayBalanceTest, TheMonthsBalanceSheetCarriesTheDaysReceivable)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Taken before the invoice exists. The call also stores the branch used in the sum below.
    const double antes = contasAReceber();
    ASSERT_GE(antes, 0);
    int nf = 0;
    outraNota(1, nf);
    if (HasFatalFailure())
        return;
    // The open instalments of the invoice in the sheet's branch, which is by how much the
    // receivables have to grow.
    const double parcelas =
        db().scalar(u"SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE COD_EMP = 1 AND COD_DIV = ? AND"
                    " TIPO = 'NF' AND TITULO = ? AND DT_PAGTO IS NULL"_s,
                    {filial_, nf})
            .toDouble();
    ASSERT_GT(parcelas, 0);
    const double depois = contasAReceber();
    EXPECT_EQ(ArredondaValor(depois - antes, 2), ArredondaValor(parcelas, 2));
}

TEST(ClerkDay, PrintsTheMonthsBalanceSheet)
{
    correComoPrograma(u"ClerkDayBalanceTest.TheMonthsBalanceSheetCarriesTheDaysReceivable"_s);
}

// "Fiscal" → "Notas Fiscais" → "Fechamento Custo Médio - Fiscal": the fiscal desk closes the
// head office's month of average cost over the demo products on the inventory account; the
// closing is stored with one run row, the one the counting check reads.
class ClerkDayCostClosingTest : public ClerkDayTest {};

TEST_F(ClerkDayCostClosingTest, ClosesTheMonthAndFindsOneRunRow)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The demo products are on the inventory ledger account, as the closing needs.
    ASSERT_GT(db().scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                          " COD_CTCONT_INVENTARIO = '1.1.04.001'"_s)
                  .toInt(),
              0);
    auto *w = abreRotina<TF_nf, reports::TfrmExecucoesCustoMedio>(
        [&] { linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s); },
        u"Fechamento Custo Médio - Fiscal"_s, u"fechamento_custo_medio_fiscal"_s);
    ASSERT_NE(w, nullptr);
    aciona(w, w->actNovo);
    ASSERT_GE(w->dblckFilial->currentIndex(), 0) << said().toStdString();
    const int filial = w->dblckFilial->currentData().toInt();
    const QDate hoje = db().serverDateTime().date();
    // The month is typed as a bare number, so in March it is "3" and the field has to make "03" of
    // it; from October on it already has two digits.
    digita(w->dbedtMes, QString::number(hoje.month()));
    digita(w->dbedtAno, QString::number(hoje.year()));
    EXPECT_EQ(w->dbedtMes->text().size(), 2) << "a one-digit month is padded";
    boxes.answerNo().answerYes().answerYes(); // default settings, then both confirmations
    QTest::mouseClick(w->btnProcessar, Qt::LeftButton);
    // The last box is the result. What comes before it are the questions answered above, and their
    // wording is not compared here.
    EXPECT_EQ(boxes.texts().value(boxes.count() - 1), u"Fechamento processado com sucesso!"_s)
        << said().toStdString();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_FECHTO_EXECUCOES WHERE COD_EMP = 1 AND"
                          " COD_DIV = ? AND MES = ? AND ANO = ?"_s,
                          {filial, hoje.month(), hoje.year()})
                  .toInt(),
              1);
    // The run has to have gone over at least one product. This is why the demo products on the
    // inventory account were asserted at the start.
    EXPECT_GT(db().scalar(u"SELECT QTD_PROD_PROC FROM NF_FECHTO_EXECUCOES WHERE COD_EMP = 1 AND"
                          " COD_DIV = ? AND MES = ? AND ANO = ?"_s,
                          {filial, hoje.month(), hoje.year()})
                  .toInt(),
              0);
    // Asks the same function that a count asks to learn whether the month is closed, so the
    // closing is seen by its real user and not just by the row in the table.
    EXPECT_TRUE(stock::TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(db(), 1, filial, hoje));
    EXPECT_EQ(w->dbgExecucoes->model()->rowCount(), 1);
}

TEST(ClerkDay, ClosesTheMonthsAverageCost)
{
    correComoPrograma(u"ClerkDayCostClosingTest.ClosesTheMonthAndFindsOneRunRow"_s);
}

// "Comercial" → "Vendas" → "Rel. Mensal Vendedor" printed before and after the day's order:
// its seller's line of the month grows by the order's value, and "% Faturado" is that sold
// over the demo goal.
class ClerkDayGoalTest : public ClerkDayTest {
protected:
    // The seller's month in the printed report: sold and "% Faturado" of his branch's line.
    std::pair<double, QString> mesDoVendedor(int vendedor, int filial)
    {
        const auto menuVendas = [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); };
        auto *w = abreRotina<commercial::TF_vendas, commissions::TrptrelMetaMensalVend>(
            menuVendas, u"Rel. Mensal Vendedor"_s, u"dia_meta_mensal_vendedor"_s);
        EXPECT_NE(w, nullptr);
        if (!w)
            return {-1, QString()};
        // From the first of the month to its last day: the first of the next month less one day,
        // which is right for months of any length.
        const QDate hoje = db().serverDateTime().date();
        w->wwdtpIni->setDate(QDate(hoje.year(), hoje.month(), 1));
        w->wwdtpFim->setDate(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
        // Sets the days elapsed to zero, so the figures compared do not depend on the day of the
        // month on which the test runs.
        w->edtDiasCorridos->setText(u"0"_s);
        w->rdbTela->setChecked(true);
        report::Document impresso;
        report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
        aciona(w, w->actImprimir);
        report::setPreviewHook({});
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_FALSE(impresso.pages.empty());
        const db::RowSet &r = w->resultado();
        // The result has the seller's name and not his code, so the name is looked up and compared
        // together with the branch, as a seller can have a line in more than one.
        for (qsizetype i = 0; i < r.rows.size(); ++i)
            if (r.value(i, u"COD_DIV"_s).toInt() == filial &&
                r.value(i, u"NOME"_s).toString() ==
                    db().scalar(u"SELECT NOME FROM VD_VENDEDOR WHERE COD_EMP = 1 AND COD_VEND = ?"_s,
                                {vendedor})
                        .toString()) {
                const QString perc = formatFloat(r.value(i, u"PERC_FAT"_s).toDouble(), 2);
                // The percentage is read from the result and then looked for in the printed texts,
                // so the figure the test goes on with is also the one on the paper.
                EXPECT_TRUE(tarvo::testing::dumpTexts(report::dumpPages(impresso)).contains(perc))
                    << perc.toStdString();
                return {r.value(i, u"FATURADO"_s).toDouble(), perc};
            }
        // Reached when no line belongs to the seller. The -1 makes the test stop at its assertion
        // on the first figure.
        ADD_FAILURE() << "sem a linha do vendedor " << vendedor;
        return {-1, QString()};
    }
};

TEST_F(ClerkDayGoalTest, TheDaysOrderCountsInItsSellersGoal)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fechaJanelas();
    int numero = 0;
    digitaESalvaPedido(numero, DemoPedidosAntesDoDia + 1);
    if (HasFatalFailure())
        return;
    // The state is kept along with the value because the order is cancelled for a moment and has
    // to get exactly the same state back.
    QSqlQuery q = db().exec(u"SELECT COD_VEND, COD_DIV, VR_PEDIDO, SITUACAO FROM PV_PEDIDO"
                            " WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                            {numero});
    ASSERT_TRUE(q.next());
    const int vendedor = q.value(0).toInt();
    const int filial = q.value(1).toInt();
    const double valor = q.value(2).toDouble();
    const QString situacao = q.value(3).toString();
    q.finish();
    ASSERT_GT(valor, 0);
    // The order is taken out of the month, then back: the line moves by its value alone.
    db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_EMP = 1 AND COD_PED = ?"_s,
              {numero});
    // Printed while the order is out of the month, so this is the seller's line without it; the
    // second print has it again. The difference between them is the order's value.
    const auto antes = mesDoVendedor(vendedor, filial);
    db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = ? WHERE COD_EMP = 1 AND COD_PED = ?"_s,
              {situacao, numero});
    const auto depois = mesDoVendedor(vendedor, filial);
    ASSERT_GE(antes.first, 0);
    EXPECT_EQ(ArredondaValor(depois.first - antes.first, 2), ArredondaValor(valor, 2));
    // The percentage is worked out by the program's own rule from the amount of the second report
    // and the goal the demo gave the seller, formatted as it is printed.
    EXPECT_EQ(depois.second,
              formatFloat(commissions::PercentualFaturado(depois.first, DemoMetaVendedorRs), 2));
}

TEST(ClerkDay, FindsTheDaysOrderInItsSellersGoal)
{
    correComoPrograma(u"ClerkDayGoalTest.TheDaysOrderCountsInItsSellersGoal"_s);
}

} // namespace
} // namespace tarvo::shell::testing

namespace tarvo::shell::testing {
namespace {

// "Comercial" → "Dashboard - Vendas" after the day's order: docked maximised with its unit in
// the status bar, the month's order count and the seller's slice include the order; closing it
// clears the status panel.
class ClerkDaySalesDashboardTest : public ClerkDayTest {};

TEST_F(ClerkDaySalesDashboardTest, TheDaysOrderIsInTheMonthsFigures)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fechaJanelas();
    int numero = 0;
    digitaESalvaPedido(numero, DemoPedidosAntesDoDia + 1);
    if (HasFatalFailure())
        return;
    // The seller's name is fetched through the order, since the slices of the chart are labelled
    // by name.
    const QString vendedor =
        db().scalar(u"SELECT V.NOME FROM PV_PEDIDO P JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP"
                    " AND V.COD_VEND = P.COD_VEND WHERE P.COD_EMP = 1 AND P.COD_PED = ?"_s,
                    {numero})
            .toString()
            .trimmed();
    const QDate hoje = db().serverDateTime().date();
    const QDateTime inicio(QDate(hoje.year(), hoje.month(), 1), QTime(0, 0));
    // The month from its first day up to, but without, the first of the next, and without
    // cancelled orders: the same figure the dashboard's box has to show.
    const int pedidosMes =
        db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = 1 AND DATA >= ? AND"
                    " DATA < ? AND SITUACAO <> 'C'"_s,
                    {inicio, inicio.addMonths(1)})
            .toInt();
    ASSERT_GE(pedidosMes, 1);

    linhaPrincipal(u"Comercial"_s, u"Dashboard - Vendas"_s);
    auto *w = aberta<reports::TfrmDashboardVendas>();
    ASSERT_NE(w, nullptr) << said().toStdString();
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    // The parent of a docked window is its MDI frame. A null here would mean that the dashboard
    // had opened as a window of its own.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(window->statusPanel(3)->text(), u"UF_frmDashboardVendas"_s);
    EXPECT_EQ(w->painel->caixas->numero(2)->text(), QString::number(pedidosMes));
    QStringList fatias;
    // The slices of all series are gathered. The donut is made of pie series, so the cast is the
    // one its chart asks for.
    for (QAbstractSeries *s : w->painel->donut->chart()->series())
        for (QPieSlice *f : static_cast<QPieSeries *>(s)->slices())
            fatias << f->label();
    // filter() looks for the name inside the labels, as a label may carry a percentage or an
    // amount besides it.
    EXPECT_FALSE(fatias.filter(vendedor).isEmpty()) << fatias.join(u", "_s).toStdString();
    QTest::mouseClick(w->btnFechar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The panel is cleared when the window goes, so the deferred deletion is carried out before it
    // is read.
    EXPECT_TRUE(window->statusPanel(3)->text().isEmpty());
}

TEST(ClerkDay, FindsTheDaysOrderInTheSalesDashboard)
{
    correComoPrograma(u"ClerkDaySalesDashboardTest.TheDaysOrderIsInTheMonthsFigures"_s);
}

} // namespace
} // namespace tarvo::shell::testing

namespace tarvo::shell::testing {
namespace {

// After the day's order: "Dashboard - Vendas" goes full screen with "Tela cheia +" and back
// into the main window; then "Comércio Eletrônico" → "ZoR2E - Gerenciamento" shows the head
// office's store figures with the order in its last seven days, the demo store job is changed
// under "Altera" with its schedule in the next page, and the check page finds the products job
// and its schedule right.
class ClerkDayEcommerceTest : public ClerkDayTest {};

TEST_F(ClerkDayEcommerceTest, TheDashboardGoesFullScreenAndTheStoreJobIsManaged)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fechaJanelas();
    int numero = 0;
    digitaESalvaPedido(numero, DemoPedidosAntesDoDia + 1);
    if (HasFatalFailure())
        return;

    linhaPrincipal(u"Comercial"_s, u"Dashboard - Vendas"_s);
    auto *painel = aberta<reports::TfrmDashboardVendas>();
    ASSERT_NE(painel, nullptr) << said().toStdString();
    // Full screen means that the dashboard leaves its frame: it has no parent any more and is a
    // window of its own. The button changes its text to the way back.
    QTest::mouseClick(painel->tbtnExpandirTela, Qt::LeftButton);
    EXPECT_EQ(painel->parentWidget(), nullptr);
    EXPECT_TRUE(painel->isWindow());
    EXPECT_EQ(painel->tbtnExpandirTela->text(), u"Diminuir -"_s);
    QTest::mouseClick(painel->tbtnExpandirTela, Qt::LeftButton);
    // The frame is looked up anew after coming back, because the window had been taken out of the
    // one it had before.
    auto *sub = qobject_cast<QMdiSubWindow *>(painel->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(painel->tbtnExpandirTela->text(), u"Tela cheia +"_s);
    QTest::mouseClick(painel->btnFechar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();

    const int filial = db().scalar(u"SELECT COD_DIV FROM PV_PEDIDO WHERE COD_EMP = 1 AND"
                                   " COD_PED = ?"_s,
                                   {numero})
                           .toInt();
    // The store figures shown are the head office's, so the order has to be of branch 1 or it
    // could not appear in them.
    ASSERT_EQ(filial, 1);
    const QDate hoje = db().serverDateTime().date();
    // Seven days counting today: from midnight six days ago up to the coming midnight. On the 12th
    // these are the 6th to the 12th.
    const double semana =
        db().scalar(u"SELECT COALESCE(SUM(VR_PEDIDO), 0) FROM PV_PEDIDO WHERE COD_EMP = 1 AND"
                    " COD_DIV = 1 AND DATA >= ? AND DATA < ? AND SITUACAO <> 'C'"_s,
                    {QDateTime(hoje.addDays(-6), QTime(0, 0)), QDateTime(hoje.addDays(1), QTime(0, 0))})
            .toDouble();
    const double pedido =
        db().scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s, {numero})
            .toDouble();
    // Makes sure that the sum the window is compared with contains the order; a sum of zero on
    // both sides would say nothing.
    ASSERT_GE(semana, pedido);

    linhaPrincipal(u"Comércio Eletrônico"_s, u"ZoR2E - Gerenciamento"_s);
    auto *w = aberta<integrations::TfrmECGerenciamento>();
    ASSERT_NE(w, nullptr) << said().toStdString();
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    ASSERT_GE(w->cbbFilial->count(), 1);
    EXPECT_EQ(integrations::FilialDoItem(w->cbbFilial->currentText()), 1);
    EXPECT_EQ(w->wbDashboardGerEC->valores[0]->text(), u"R$ "_s + formatFloat(semana, 2));

    // Three steps lead from the first page to the products page, which the assertion on
    // currentId() confirms.
    ASSERT_TRUE(w->goNext());
    ASSERT_TRUE(w->goNext());
    ASSERT_TRUE(w->goNext());
    auto &produtos = w->paginas[1];
    ASSERT_EQ(w->currentId(), produtos.pagina);
    QTest::mouseClick(produtos.rdbAltera, Qt::LeftButton);
    // The demo has one products job, and choosing to alter brings it up already in editing.
    ASSERT_EQ(produtos.cbxJobs->count(), 1) << said().toStdString();
    EXPECT_EQ(produtos.cbxJobs->currentText(), QString::fromUtf16(DemoJobEcommerce));
    ASSERT_TRUE(produtos.editando) << said().toStdString();
    produtos.cbxContingencia->setCurrentIndex(1); // "Executar Agora"
    ASSERT_TRUE(w->goNext()) << said().toStdString();
    const int job = w->JobSalvo();
    // Leaving the page saves the job. The changed choice is read from the table under the number
    // the wizard reports.
    EXPECT_EQ(db().scalar(u"SELECT OPCAO_CONTINGENCIA FROM AFVC_JOB WHERE ID_JOB = ?"_s, {job})
                  .toInt(),
              1);
    // The schedule's form is created for the page after the job. Its number must be filled in,
    // which means that the job's existing schedule was opened and not a new one.
    ASSERT_NE(w->cadastroAgendamento, nullptr) << said().toStdString();
    EXPECT_FALSE(w->cadastroAgendamento->edtIdAgendamento->text().isEmpty());
    ASSERT_TRUE(w->goNext()) << said().toStdString();

    // The check page is reached by a jump, past the pages of the other groups. They stay without a
    // job, so the first group has to be reported as incorrect while products are right.
    ASSERT_TRUE(w->goTo(w->jvwipValidAgend));
    EXPECT_EQ(produtos.imgJob->toolTip(), u"Sucesso"_s);
    EXPECT_EQ(produtos.imgAgend->toolTip(), u"Sucesso"_s);
    EXPECT_EQ(w->paginas[0].imgJob->toolTip(), u"Incorreto"_s);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    w->close();
}

TEST(ClerkDay, TakesTheDashboardFullScreenAndManagesTheStoreJob)
{
    correComoPrograma(u"ClerkDayEcommerceTest.TheDashboardGoesFullScreenAndTheStoreJobIsManaged"_s);
}

} // namespace
} // namespace tarvo::shell::testing

namespace tarvo::shell::testing {
namespace {

// "Comércio Eletrônico": "DoD2O - Ativação Logins" lists the demo contact's login on the demo
// store; "DoD2O - Gerenciamento" on the demo store creates the products group's job, opens its
// schedule page, and the validation marks the products job as configured.
class ClerkDayB2BTest : public ClerkDayTest {};

TEST_F(ClerkDayB2BTest, TheDemoStoresLoginIsListedAndItsProductsJobIsCreated)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fechaJanelas();

    linhaPrincipal(u"Comércio Eletrônico"_s, u"DoD2O - Ativação Logins"_s);
    auto *logins = aberta<commercial::TfrmB2BAtivLogins>();
    ASSERT_NE(logins, nullptr) << said().toStdString();
    tarvo::testing::expectFitsClerkScreens(logins, u"b2b_ativacao_logins"_s);
    // Lists the logins without a filter. The demo has one contact, activated for one store, and
    // both are compared.
    logins->listaTodos();
    ASSERT_EQ(logins->registros().RecordCount(), 1) << said().toStdString();
    EXPECT_EQ(logins->registros().FieldByName(u"NOME"_s).AsString(),
              QString::fromUtf16(DemoContatoB2B));
    ASSERT_EQ(logins->logins().size(), 1);
    EXPECT_EQ(logins->logins()[0].lojas, QList<int>{DemoLojaB2B});
    fechaJanelas();

    linhaPrincipal(u"Comércio Eletrônico"_s, u"DoD2O - Gerenciamento"_s);
    auto *w = aberta<salesforce::TfrmB2BGerenciamento>();
    ASSERT_NE(w, nullptr) << said().toStdString();
    tarvo::testing::expectFitsClerkScreens(w, u"b2b_gerenciamento"_s);
    ASSERT_EQ(w->wwdbgrdB2BParam->rowCount(), 1);
    // Goes on with the demo store, the one row of the first page; the next page has to show its
    // number.
    ASSERT_TRUE(w->goNext()) << said().toStdString();
    auto &produtos = w->paginas[0];
    EXPECT_EQ(produtos.id->text(), QString::number(DemoLojaB2B));
    QTest::mouseClick(produtos.novo, Qt::LeftButton);
    // Typed in small letters; the job is expected in capitals in the table.
    QTest::keyClicks(produtos.nome, u"produtos loja demo"_s);
    ASSERT_TRUE(w->goNext()) << said().toStdString();
    ASSERT_EQ(w->currentId(), w->pgAgenda[0]);
    EXPECT_TRUE(w->agendas[0]) << said().toStdString();
    // Leaving the page creates the job. It is looked up by its type and by the store, so a job
    // saved without its store would not be found.
    EXPECT_EQ(db().scalar(u"SELECT NOME FROM AFVC_JOB WHERE TIPO_JOB = '5' AND"
                          " ID_LOJA_INTEG = ?"_s,
                          {DemoLojaB2B})
                  .toString(),
              u"PRODUTOS LOJA DEMO"_s);
    // The products group now has its job and is marked as right, the second group has none and is
    // marked as incorrect. The texts are compared by their beginnings, mark included.
    ASSERT_TRUE(w->goTo(w->pgValidacao)) << said().toStdString();
    EXPECT_TRUE(w->linhaJob[0]->text().startsWith(u"✔ Sucesso"_s));
    EXPECT_TRUE(w->linhaJob[1]->text().startsWith(u"✖ Incorreto"_s));
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
}

TEST(ClerkDay, ListsTheDemoB2BLoginAndCreatesTheStoresProductsJob)
{
    correComoPrograma(u"ClerkDayB2BTest.TheDemoStoresLoginIsListedAndItsProductsJobIsCreated"_s);
}

} // namespace
} // namespace tarvo::shell::testing

namespace tarvo::shell::testing {
namespace {

// "Recursos Humanos" → "Departamento Pessoal" → "Colaboradores": the demo staff listed, the
// first employee given a raise in her salary history and saved through the window, and her
// registration form printed with the new salary.
class ClerkDayStaffTest : public ClerkDayTest {
protected:
    // The editor of a column of the history page as a line edit. The cast gives null for a column
    // edited by another kind of widget, such as the type of change, which is a combo and is
    // fetched on its own in the test.
    static QLineEdit *campo(hr::PaginaHistorico *p, const QString &coluna)
    {
        return qobject_cast<QLineEdit *>(p->editores.editor(coluna));
    }
};

TEST_F(ClerkDayStaffTest, ARaiseSavedInTheStaffRegisterIsOnTheRegistrationForm)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *w = abreRotina<hr::TfrmMnuDepartamentoPessoal, hr::TfrmRHColaboradores>(
        [&] { linhaPrincipal(u"Recursos Humanos"_s, u"Departamento Pessoal"_s); },
        u"Colaboradores"_s, u"dia_colaboradores"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    ASSERT_EQ(w->dataset()->RecordCount(), 2);
    const QString nome = QString::fromUtf16(DemoColaboradoresRH[0]);
    ASSERT_TRUE(w->dataset()->Locate(u"NOME"_s, nome));
    const int codigo = w->dataset()->FieldByName(u"COD_COLABORADOR"_s).AsInteger();
    // The salary of the position is the base of the raise. The expected value comes from the
    // program's own rule with 10 per cent: a base of 2.000,00 would give 2.200,00.
    const double piso =
        db().scalar(u"SELECT SALARIO_PISO FROM RH_CARGOS WHERE COD_EMP = 1 AND DESCRICAO = ?"_s,
                    {QString::fromUtf16(DemoCargoRH)})
            .toDouble();
    ASSERT_GT(piso, 0);
    const double novo = hr::SalarioPorPercentual(piso, 10);
    // Counts the employee's salary changes, before and after, so that the raise is seen to add one
    // row to the history.
    const auto ajustes = [&] {
        return db().scalar(u"SELECT COUNT(*) FROM RH_AJUSTE_SALARIAL WHERE COD_EMP = 1 AND"
                           " COD_COLABORADOR = ?"_s,
                           {codigo})
            .toInt();
    };
    const int antes = ajustes();

    aciona(w, w->actAlterar);
    ASSERT_TRUE(w->editando()) << said().toStdString();
    // The pages are kept in the order of the enumeration, so its value serves as the index.
    hr::PaginaHistorico *salario = w->paginas[int(hr::Historico::AjusteSalarial)];
    // The history page may be a tab itself or lie inside one, so the tab to bring up is the one
    // that is the page or contains it.
    for (int i = 0; i < w->pgcColaborador->count(); ++i)
        if (w->pgcColaborador->widget(i)->isAncestorOf(salario) ||
            w->pgcColaborador->widget(i) == salario)
            w->pgcColaborador->setCurrentIndex(i);
    ASSERT_TRUE(salario->isVisible());
    QTest::mouseClick(salario->btnAdicionar, Qt::LeftButton);
    auto *tipo = qobject_cast<QComboBox *>(salario->editores.editor(u"TIPO_ALT"_s));
    ASSERT_NE(tipo, nullptr);
    tipo->setCurrentIndex(0);
    QLineEdit *percentual = campo(salario, u"PERCENTUAL_ALT"_s);
    // The field may hold a proposed value, so it is emptied before typing. Typed keys do not leave
    // the field, and editingFinished() is emitted by hand to make the page work out the new
    // salary, which the next check reads.
    percentual->clear();
    QTest::keyClicks(percentual, u"10"_s);
    Q_EMIT percentual->editingFinished();
    EXPECT_EQ(campo(salario, u"SALARIO"_s)->text(), formatFloat(novo, 2));
    QLineEdit *data = campo(salario, u"DATA_AJUSTE_SALARIAL"_s);
    data->clear();
    QTest::keyClicks(data, db().serverDateTime().date().toString(u"ddMMyyyy"_s));
    // Two savings: this one puts the line into the history page, the action after it stores the
    // employee with it. The salary in the table is looked at after the second.
    QTest::mouseClick(salario->btnSalvar, Qt::LeftButton);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    aciona(w, w->actSalvar);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    EXPECT_FALSE(w->editando());
    // The raise must have reached the employee's own record and not just the history, because the
    // registration form prints from it.
    EXPECT_DOUBLE_EQ(db().scalar(u"SELECT SALARIO FROM RH_COLABORADORES WHERE COD_EMP = 1 AND"
                                 " COD_COLABORADOR = ?"_s,
                                 {codigo})
                         .toDouble(),
                     novo);
    EXPECT_EQ(ajustes(), antes + 1);

    // The registration form of the saved employee carries her name and the new salary.
    ASSERT_TRUE(w->dataset()->Locate(u"COD_COLABORADOR"_s, codigo));
    report::Document impresso;
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    w->tlbImprimir->trigger();
    report::setPreviewHook({});
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    ASSERT_FALSE(impresso.pages.empty());
    const QString texto = tarvo::testing::dumpTexts(report::dumpPages(impresso)).join(u"\n"_s);
    EXPECT_TRUE(texto.contains(nome)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(formatFloat(novo, 2))) << texto.toStdString();
    w->close();
}

TEST(ClerkDay, GivesARaiseInTheStaffRegisterAndPrintsTheRegistrationForm)
{
    correComoPrograma(
        u"ClerkDayStaffTest.ARaiseSavedInTheStaffRegisterIsOnTheRegistrationForm"_s);
}

} // namespace
} // namespace tarvo::shell::testing

namespace tarvo::shell::testing {
namespace {

// "Comercial" → "Vendas" → "Atualização": the first product's price on the demo list changed
// in its list row, and the next order keyed for a customer of that list takes the new price.
class ClerkDayPriceChangeTest : public ClerkDayTest {
protected:
    // Writes through the grid's model in the dataset's current row, so the record wanted has to be
    // located beforehand. The grid's model must be a DatasetModel, as the cast does not test it.
    // The result tells whether the value was accepted.
    static bool digitaCelula(QTableView *grade, const QString &campo, const QVariant &v)
    {
        auto *m = static_cast<db::DatasetModel *>(grade->model());
        const int coluna = m->columnOf(campo);
        EXPECT_GE(coluna, 0) << campo.toStdString();
        return m->setData(m->index(m->currentRow(), coluna), v, Qt::EditRole);
    }
    // Reads the cell as it is displayed, from the same current row, so a price comes back in
    // Brazilian notation.
    static QString celula(QTableView *grade, const QString &campo)
    {
        auto *m = static_cast<db::DatasetModel *>(grade->model());
        return m->index(m->currentRow(), m->columnOf(campo)).data().toString();
    }
};

TEST_F(ClerkDayPriceChangeTest, ThePriceChangedOnTheListIsTheNextOrdersPrice)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The list is the one customer 1 buys by, so that the changed price is the one his next order
    // has to take.
    const QString lista =
        db().scalar(u"SELECT COD_LSTPRC FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 1"_s)
            .toString()
            .trimmed();
    ASSERT_FALSE(lista.isEmpty());
    const auto precoNaLista = [&] {
        return db().scalar(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                           " COD_LSTPRC = ? AND COD_PROD = 1"_s,
                           {lista})
            .toDouble();
    };
    // The starting price is asserted, so the later 26,90 is known to be a change.
    ASSERT_DOUBLE_EQ(precoNaLista(), 24.90);

    const auto menuVendas = [&] { linhaPrincipal(u"Comercial"_s, u"Vendas"_s); };
    auto *w = abreRotina<commercial::TF_vendas, pricing::TfrmVDLstPrcAtualizacao>(
        menuVendas, u"Atualização"_s, u"dia_atualizacao_lista"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    digita(w->edtProduto, u"1"_s);
    QTest::mouseClick(w->btnLocalizar, Qt::LeftButton);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    // Two grids depend on each other: the product is located first and then the list among that
    // product's lists. The row that stays current is the one digitaCelula() writes to.
    ASSERT_TRUE(w->modulo().adodtsLstPrcAtualizacaoProd.Locate(u"COD_PROD"_s, 1));
    ASSERT_TRUE(w->modulo().adodtsLstPrcAtualizacao.Locate(u"COD_LSTPRC"_s, lista))
        << said().toStdString();
    ASSERT_TRUE(digitaCelula(w->grdListas, u"VR_VENDA"_s, u"26,90"_s)) << said().toStdString();
    EXPECT_EQ(celula(w->grdListas, u"VR_VENDA"_s), u"26,90"_s);
    // Enter writes the row.
    QTest::keyClick(w->grdListas, Qt::Key_Return);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    // Read from the table, as the cell would show the typed price even if the row had not been
    // written.
    EXPECT_DOUBLE_EQ(precoNaLista(), 26.90);
    fechaJanelas();

    // "Pedidos" → new order for customer 1: product 1 comes at the new price.
    linhaPrincipal(u"Comercial"_s, u"Vendas"_s);
    auto *vendas = aberta<commercial::TF_vendas>();
    ASSERT_NE(vendas, nullptr) << said().toStdString();
    linhaModulo(vendas->menu(), u"Pedidos"_s);
    auto *pedidos = aberta<sales::TF_orcamentos>();
    ASSERT_NE(pedidos, nullptr) << said().toStdString();
    QTest::mouseClick(pedidos->tbnovo, Qt::LeftButton);
    sales::TF_pedido *pedido = pedidos->Pedido();
    // The order window is created by the click on the button for a new one; it is reached through
    // the list that owns it.
    ASSERT_NE(pedido, nullptr) << said().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pedido->dbcod_cli->setFocus();
    QTest::keyClicks(pedido->dbcod_cli, u"1"_s);
    QTest::keyClick(pedido->dbcod_cli, Qt::Key_Tab);
    QTest::mouseClick(pedido->DBEdit3, Qt::LeftButton);
    QTest::keyClicks(pedido->DBEdit3, u"1"_s);
    QTest::keyClick(pedido->DBEdit3, Qt::Key_Return);
    // Enter leads from field to field. How many lie between the product and the quantity is not
    // fixed here: up to four presses are sent until the quantity has the focus, and the assertion
    // that follows catches the case where it was not reached.
    for (int i = 0; i < 4 && QApplication::focusWidget() != pedido->DBEdit5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), pedido->DBEdit5) << said().toStdString();
    // The field comes with a quantity in it, so it is selected whole and the 2 replaces it instead
    // of being added to its digits.
    QTest::keyClick(pedido->DBEdit5, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pedido->DBEdit5, u"2"_s);
    QTest::keyClick(pedido->DBEdit5, Qt::Key_Return);
    // The price was not typed: it comes from the list changed in the first half of the test.
    EXPECT_EQ(pedido->DBEdit6->text(), u"26,90"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), pedido->BitBtn1) << said().toStdString();
    QTest::keyClick(pedido->BitBtn1, Qt::Key_Return);
    ASSERT_EQ(pedido->Dados().tbPed_item.RecordCount(), 1) << said().toStdString();
    // Two at 26,90 make 53,80. The same value is read from the stored order at the end.
    EXPECT_EQ(pedido->lbltotal->text(), u"53,80"_s);
    QTest::mouseClick(pedido->bbSalvar, Qt::LeftButton);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    const int numero = db().scalar(u"SELECT MAX(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = 1"_s).toInt();
    // The first order after the demo's own, so no other was written on the way.
    EXPECT_EQ(numero, DemoPedidosAntesDoDia + 1);
    EXPECT_DOUBLE_EQ(
        db().scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s, {numero})
            .toDouble(),
        53.80);
}

TEST(ClerkDay, ChangesAListPriceAndKeysTheNextOrderAtIt)
{
    correComoPrograma(u"ClerkDayPriceChangeTest.ThePriceChangedOnTheListIsTheNextOrdersPrice"_s);
}

} // namespace
} // namespace tarvo::shell::testing

namespace tarvo::shell::testing {
namespace {

// "Estoques" → "Produto": the product register found by its code on the demo catalogue, the
// product opened for alteration with its own description and price, and left by "Cancelar"
// with its row as it was.
class ClerkDayProductTest : public ClerkDayTest {
protected:
    // "Estoques" → "Produto": the register searched by code, the one product found.
    catalogue::TfrmProdutos *abreProduto(int codigo)
    {
        auto *w = abreRotina<purchasing::TF_estoques, catalogue::TfrmProdutos>(
            [&] { cabecalhoPrincipal(u"Estoques"_s); }, u"Produto"_s, u"dia_produtos"_s);
        if (!w)
            return nullptr;
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        // Search by code, and exactly: with the similarity box on, 13 would also bring products
        // whose code merely contains it.
        QTest::mouseClick(w->rdbOpc1, Qt::LeftButton);
        w->ckbPorSemelhanca->setChecked(false);
        w->edtTxtPesquisa->clear();
        // No search button is pressed: typing is enough to narrow the register down, and the
        // callers check that one record is left.
        QTest::keyClicks(w->edtTxtPesquisa, QString::number(codigo));
        return w;
    }
    // A void method of its own, as it uses ASSERT, so the tests that call it have to look at
    // HasFatalFailure() before going on.
    void abrePrograma()
    {
        ASSERT_TRUE(window->FormShow()) << said().toStdString();
        window->resize(1366, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

TEST_F(ClerkDayProductTest, AProductFoundByItsCodeOpensWithItsRecord)
{
    abrePrograma();
    if (HasFatalFailure())
        return;
    constexpr int kProduto = 13;
    // The description and the price as stored, read once before the window opens and once after it
    // is left. Without a row it gives an empty name and -1, and the assertion on the name stops
    // the test.
    const auto registro = [&] {
        QSqlQuery q = db().exec(u"SELECT DESCRICAO, VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1"
                                " AND COD_PROD = ?"_s,
                                {kProduto});
        return q.next() ? std::pair{q.value(0).toString().trimmed(), q.value(1).toDouble()}
                        : std::pair{QString(), -1.0};
    };
    const auto [descricao, venda] = registro();
    ASSERT_FALSE(descricao.isEmpty());
    auto *w = abreProduto(kProduto);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->produtos().RecordCount(), 1) << said().toStdString();
    EXPECT_EQ(w->produtos().FieldByName(u"COD_PROD"_s).AsInteger(), kProduto);

    // Altering also changes to the page with the record's fields, where the two values are read.
    aciona(w, w->actAlterar);
    ASSERT_EQ(w->produtos().State(), db::DatasetState::Edit) << said().toStdString();
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);
    auto *campoDescricao = qobject_cast<QLineEdit *>(w->campo(u"DESCRICAO"_s));
    ASSERT_NE(campoDescricao, nullptr);
    EXPECT_EQ(campoDescricao->text().trimmed(), descricao);
    auto *campoVenda = qobject_cast<QLineEdit *>(w->campo(u"VR_VENDA"_s));
    ASSERT_NE(campoVenda, nullptr);
    // Compared by its beginning, because the field may show more decimals than the two used here:
    // a price of 8,90 could stand as 8,9000.
    EXPECT_TRUE(campoVenda->text().startsWith(formatFloat(venda, 2))) << campoVenda->text().toStdString();
    aciona(w, w->actCancelar);
    EXPECT_EQ(w->produtos().State(), db::DatasetState::Browse);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    // The record was open for editing and then given up, so the table has to hold the same pair as
    // before.
    EXPECT_EQ(registro(), std::pair(descricao, venda));
    w->close();
}

TEST(ClerkDay, FindsAProductInTheRegisterByItsCode)
{
    correComoPrograma(u"ClerkDayProductTest.AProductFoundByItsCodeOpensWithItsRecord"_s);
}

// The clerk alters a demo product in the register: on the stock tab its gross weight typed
// over, "Salvar" writes it with no refusal and the register shows the stored weight.
TEST_F(ClerkDayProductTest, ADemoProductAlteredInTheRegisterIsSaved)
{
    abrePrograma();
    if (HasFatalFailure())
        return;
    constexpr int kProduto = 13;
    const auto pesoBruto = [&] {
        return db().scalar(u"SELECT PESO_BRUTO FROM CE_PRODUTOS WHERE COD_EMP = 1"
                           " AND COD_PROD = ?"_s,
                           {kProduto})
            .toDouble();
    };
    // The weight the demo gives the product. It has to differ from the 1,25 typed below, or the
    // saving could not be seen.
    ASSERT_DOUBLE_EQ(pesoBruto(), 1.1);
    auto *w = abreProduto(kProduto);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->produtos().RecordCount(), 1) << said().toStdString();
    aciona(w, w->actAlterar);
    ASSERT_EQ(w->produtos().State(), db::DatasetState::Edit) << said().toStdString();
    QTabBar *abas = w->pgcRegistro->tabBar();
    const int estoque = w->pgcRegistro->indexOf(w->tbsEstoque);
    ASSERT_GE(estoque, 0);
    // The tab is clicked at the centre of its rectangle, as the clerk would do, and the page is
    // asserted before typing, since a field on a hidden page cannot take the keys.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(estoque).center());
    ASSERT_EQ(w->pgcRegistro->currentWidget(), w->tbsEstoque);
    auto *campoPeso = qobject_cast<QLineEdit *>(w->campo(u"PESO_BRUTO"_s));
    ASSERT_NE(campoPeso, nullptr);
    digita(campoPeso, u"1,25"_s);
    aciona(w, w->actSalvar);
    EXPECT_TRUE(boxes.empty()) << said().toStdString();
    EXPECT_EQ(w->produtos().State(), db::DatasetState::Browse) << said().toStdString();
    // Both places are looked at: the table for what was written, and the window's dataset on the
    // next line for what the register shows after saving.
    EXPECT_DOUBLE_EQ(pesoBruto(), 1.25);
    EXPECT_DOUBLE_EQ(w->produtos().FieldByName(u"PESO_BRUTO"_s).AsFloat(), 1.25);
    w->close();
}

TEST(ClerkDay, AltersADemoProductInTheRegister)
{
    correComoPrograma(u"ClerkDayProductTest.ADemoProductAlteredInTheRegisterIsSaved"_s);
}

} // namespace
} // namespace tarvo::shell::testing
