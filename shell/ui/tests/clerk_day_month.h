#pragma once

// The clerk's day test's month's end, each step from its menu row: the day's invoices on a
// delivery load with its MDF-e authorised by the loopback authority and its DAMDFE, the load
// conferred and received back; the fiscal books of the month; the EFD processing, then SPED
// Fiscal, EFD Contribuições and SINTEGRA of the month compared byte for byte with their golden
// copies under data/ (TARVO_REGRAVA_DIA=1 writes them again). Included by clerk_day_test.cpp
// alone.

#include "clerk_day_fixture.h"

#include "framework/report/ui/report_preview.h"
#include "framework/ui/timed_step.h"
#include "invoicing/ui/frm_relatorio_fiscal.h"
#include "logistics/ui/frm_compo_itens.h"
#include "logistics/ui/frm_composicao.h"
#include "logistics/ui/frm_enviar_mdfe_sefaz.h"
#include "logistics/ui/frm_impressao_damdfe.h"
#include "logistics/ui/frm_ocorr_coletiva_lg.h"
#include "logistics/ui/frm_rec_romaneio.h"
#include "nfe/ui/frm_encerramento_mdfe.h"
#include "nfe/ui/frm_registro_mdfe.h"
#include "shell/demo_tax_files_data.h"
#include "shell/ui/frm_mnu_itinerario.h"
#include "stock/ui/frm_atualiza_fiscal.h"
#include "taxbooks/ui/frm_conv5795_sint.h"
#include "taxbooks/ui/frm_geracao_efd_piscofins.h"
#include "taxbooks/ui/frm_geracao_sped_fiscal.h"
#include "taxbooks/ui/frm_mnu_obrig_acessorias.h"
#include "taxbooks/ui/frm_processa_efd_piscofins.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>

#include <functional>

namespace tarvo::shell::testing {
namespace {

// A tax file of the month with what differs from one run to the next masked: each NF-e access
// key becomes its order of first appearance ("CHAVE-1" …), and every date of the month, in the
// file's forms (DDMMAAAA in the pipe files, AAAAMMDD in SINTEGRA), becomes the form's letters,
// so that the file is the same whichever day of the month the day runs on.
inline QByteArray mascaraArquivoDoMes(const QByteArray &arquivo, const QDate &diaDoMes)
{
    using namespace Qt::StringLiterals;
    QString texto = QString::fromLatin1(arquivo);
    static const QRegularExpression chave(u"(?<!\\d)\\d{44}(?!\\d)"_s);
    QStringList chaves;
    for (auto it = chave.globalMatch(texto); it.hasNext();) {
        const QString c = it.next().captured(0);
        if (!chaves.contains(c))
            chaves << c;
    }
    for (int i = 0; i < chaves.size(); ++i)
        texto.replace(chaves[i], u"CHAVE-%1"_s.arg(i + 1));
    const QDate inicio(diaDoMes.year(), diaDoMes.month(), 1);
    // SINTEGRA's dates first: two of them side by side ("2027010120270131") hold a
    // "ddMMyyyy" across their boundary.
    for (QDate d = inicio; d.month() == inicio.month(); d = d.addDays(1))
        texto.replace(d.toString(u"yyyyMMdd"_s), u"AAAAMMDD"_s);
    for (QDate d = inicio; d.month() == inicio.month(); d = d.addDays(1))
        texto.replace(d.toString(u"ddMMyyyy"_s), u"DDMMAAAA"_s);
    texto.replace(u"|"_s + inicio.toString(u"MMyyyy"_s) + u"|"_s, u"|MMAAAA|"_s);
    return texto.toLatin1();
}

class ClerkMonthFixture : public ClerkDayFixture {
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
    // A choice of a combo by the start of its text, as the clerk picks it from the list.
    static void escolhe(QComboBox *combo, const QString &inicio)
    {
        const int i = combo->findText(inicio, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << combo->objectName().toStdString() << ": " << inicio.toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
    // The rows of a check list whose text starts with one of `inicios` ticked, the others not,
    // as the clerk clicks their boxes (an empty start ticks every row).
    static void marcaLista(QListWidget *lista, const QStringList &inicios)
    {
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem *item = lista->item(i);
            const bool quer = std::any_of(inicios.begin(), inicios.end(), [item](const QString &s) {
                return item->text().startsWith(s);
            });
            if ((item->checkState() == Qt::Checked) != quer)
                item->setCheckState(quer ? Qt::Checked : Qt::Unchecked);
        }
    }

    // The errors log a refused generation left in the tax files' folder.
    static QString logDeErros(const QString &nome)
    {
        QFile f(QDir(demoTaxFilesFolder()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // The day's date and its month.
    QDate hoje() { return db().serverDateTime().date(); }
    QDate inicioDoMes() { return QDate(hoje().year(), hoje().month(), 1); }
    QDate fimDoMes() { return inicioDoMes().addMonths(1).addDays(-1); }

    // The file, masked, against its golden copy under data/ (written again, masked, under
    // TARVO_REGRAVA_DIA=1); the first line that differs names the failure.
    void confereComGolden(const QString &arquivo, const QString &nome)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QByteArray obtido = mascaraArquivoDoMes(f.readAll(), hoje());
        const QString caminho = QStringLiteral(TARVO_TEST_DATA "/") + nome;
        if (qEnvironmentVariableIsSet("TARVO_REGRAVA_DIA")) {
            QFile g(caminho);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate))
                << caminho.toStdString();
            ASSERT_EQ(g.write(obtido), obtido.size());
        }
        QFile g(caminho);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly))
            << caminho.toStdString() << " (TARVO_REGRAVA_DIA=1 writes it)";
        const QByteArray esperado = g.readAll();
        if (obtido == esperado)
            return;
        const QList<QByteArray> a = obtido.split('\n'), b = esperado.split('\n');
        qsizetype n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n])
            ++n;
        ADD_FAILURE() << nome.toStdString() << " line " << n + 1 << ": " << a.value(n).toStdString()
                      << " | golden: " << b.value(n).toStdString();
    }

    // A page of a tab widget clicked by its caption.
    static void pagina(QTabWidget *abas, const QString &titulo)
    {
        for (int i = 0; i < abas->count(); ++i)
            if (abas->tabText(i).remove(u'&') == titulo) {
                QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {},
                                  abas->tabBar()->tabRect(i).center());
                ASSERT_EQ(abas->currentIndex(), i) << titulo.toStdString();
                return;
            }
        ADD_FAILURE() << "no page " << titulo.toStdString();
    }

    // "Logística" → "Romaneios" → "Composição": a new load of the demo truck on the demo route,
    // its MDF-e by the head office, with the day's authorised invoices added in the items
    // dialog, saved and shown on the screen with their `total`; its number.
    void compoeCarga(const QList<int> &notas, const QString &total, int &romId)
    {
        auto *w = abreRotina<TfrmMnuItinerario, logistics::TfrmComposicao>(
            [&] { cabecalhoPrincipal(u"Logística"_s); }, u"Composição"_s, u"composicao_romaneio"_s);
        ASSERT_NE(w, nullptr);
        aciona(w, w->Novo);
        ASSERT_TRUE(w->incluindo()) << said().toStdString();
        escolhe(w->dblFilialMDFe, u"001"_s);
        escolhe(w->dblVeiculo, u"CAMINHAO BAU DEMO"_s);
        EXPECT_EQ(w->dblMotorista->currentText(), u"CARLOS MOTORISTA DEMO"_s);
        digita(w->dbeConferente, u"ADMINISTRADOR"_s);
        const int rota =
            db().scalar(u"SELECT MIN(ITNCOD) FROM LG_ITINERARIO WHERE COD_EMP = 1"_s).toInt();
        digita(w->edtItnCod, QString::number(rota));
        EXPECT_EQ(w->lblItnDes->text(), u"ROTA CENTRO DEMO"_s);
        digita(w->dbeKMIni, u"1500"_s);
        // The MDF-e's predominant product.
        pagina(w->pgcCompo, u"Dados MDF-e"_s);
        pagina(w->pgcMDFe, u"...Produto Predominante..."_s);
        escolhe(w->cbbTipoCarga, u"05"_s);
        digita(w->dbeProdDesc, u"ALIMENTOS E BEBIDAS"_s);
        digita(w->dbeProdNcm, u"21069090"_s);
        pagina(w->pgcCompo, u"Dados Cadastrais"_s);
        // "Incluir": each invoice by its type, number and series, then "Fechar".
        QStringList passos;
        QTimer dialogo;
        dialogo.setInterval(50);
        QObject::connect(&dialogo, &QTimer::timeout, [&passos, &notas] {
            auto *itens =
                qobject_cast<logistics::TfrmCompoItens *>(QApplication::activeModalWidget());
            if (!itens || !itens->isVisible() || passos.contains(u"itens"_s))
                return;
            passos << u"itens"_s;
            tarvo::testing::expectFitsClerkScreens(itens, u"composicao_itens"_s);
            for (int nf : notas) {
                itens->cbbTipoDocto->setCurrentIndex(itens->IndiceTipoDocto(u"NF"_s));
                digita(itens->edtDocumento, QString::number(nf));
                digita(itens->edtSerie, u"1"_s);
                passos << itens->edtCliente->text();
                QTest::mouseClick(itens->btnAdicionar, Qt::LeftButton);
            }
            QTest::mouseClick(itens->btnFechar, Qt::LeftButton);
        });
        dialogo.start();
        QTest::mouseClick(w->btnIncluir, Qt::LeftButton);
        dialogo.stop();
        EXPECT_EQ(passos.value(0), u"itens"_s) << said().toStdString();
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        ASSERT_EQ(w->dbgItens->rowCount(), notas.size()) << passos.join(u" | "_s).toStdString();
        aciona(w, w->Salvar);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_FALSE(w->incluindo()) << said().toStdString();
        romId = w->cabecalho() ? w->cabecalho()->romId() : 0;
        ASSERT_GT(romId, 0);
        // "Tela": the load's sheet, with the value of its invoices.
        QStringList folha;
        report::setPreviewHook([&folha](const report::Document &d, const QString &) {
            folha << report::dumpPages(d);
        });
        boxes.answerNo().answerNo(); // neither the delivery register nor the stubs today
        QTest::mouseClick(w->btnTela, Qt::LeftButton);
        report::setPreviewHook({});
        EXPECT_EQ(boxes.texts(), (QStringList{u"Deseja emitir o Registro de Entregas?"_s,
                                              u"Deseja emitir relação de Canhotos Fiscais?"_s}));
        ASSERT_FALSE(folha.isEmpty()) << said().toStdString();
        EXPECT_TRUE(folha.first().contains(QRegularExpression(u"Valor Total da Carga\\.+R\\$ +"_s +
                                                              QRegularExpression::escape(total))))
            << folha.first().toStdString();
        boxes.clear();
    }

    // "Logística" → "MDF-e" → `rotina`, a modal window: `passo` runs on its `Janela` once it
    // shows, then the window is closed as the clerk closes it.
    template <class Janela>
    void rotinaModalLogistica(const QString &rotina, const QString &foto,
                              const std::function<void(Janela *)> &passo)
    {
        fechaJanelas();
        cabecalhoPrincipal(u"Logística"_s);
        auto *menu = aberta<TfrmMnuItinerario>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        bool visto = false;
        QTimer modal;
        modal.setInterval(50);
        QObject::connect(&modal, &QTimer::timeout, [&] {
            QPointer<QWidget> w = QApplication::activeModalWidget();
            if (visto || !w || !w->isVisible())
                return;
            auto *janela = qobject_cast<Janela *>(w.data());
            if (!janela)
                janela = w->findChild<Janela *>();
            if (!janela)
                return;
            visto = true;
            tarvo::testing::expectFitsClerkScreens(w, foto);
            passo(janela);
            if (w && w->isVisible())
                w->close();
        });
        modal.start();
        linhaModulo(menu->menu(), rotina);
        modal.stop();
        if (!visto) {
            // Shown without a loop of its own: the window is open once the click returns.
            Janela *janela = aberta<Janela>();
            for (QWidget *top : QApplication::topLevelWidgets())
                if (!janela && top->isVisible())
                    janela = top->findChild<Janela *>();
            if (janela) {
                visto = true;
                QPointer<QWidget> w = janela->window();
                tarvo::testing::expectFitsClerkScreens(janela, foto);
                passo(janela);
                if (w && w->isVisible() && w != window.get())
                    w->close();
                else if (janela->isVisible())
                    janela->close();
            }
        }
        EXPECT_TRUE(visto) << rotina.toStdString() << ": " << said().toStdString();
    }
    QVariant carga(int romId, const char *coluna)
    {
        return db().scalar(u"SELECT %1 FROM LG_ROMANEIO WHERE COD_EMP = 1 AND ROMID = ?"_s.arg(
                               QLatin1String(coluna)),
                           {romId});
    }

    // The load's MDF-e: numbered from "Enviar MDF-e para SEFAZ", generated, signed and
    // authorised by the loopback authority from "Registro MDFe" (the value of the load's
    // invoices in its file), its DAMDFE listed and shown from "Impressão DAMDFe", and closed at
    // the end of the trip from "Encerramento MDFe".
    void manifestaCarga(int romId, int notas, const QString &valorCarga)
    {
        nfe::testing::FakeAuthority autoridade;
        ApontaAutoridadeDemonstracao(
            autoridade.caPem(), autoridade.certificadoCliente(),
            [&autoridade](const QString &autorizador, const QString &servico) {
                return autoridade.url(autorizador, servico);
            });
        // The register's wait for the authority's answer, which the loopback gives at once.
        struct SemPausas {
            bool antes = ui::ZeraPausasPassos(true);
            ~SemPausas() { ui::ZeraPausasPassos(antes); }
        } semPausas;
        rotinaModalLogistica<logistics::TfrmEnviarMDFeSEFAZ>(
            u"Enviar MDF-e para SEFAZ"_s, u"enviar_mdfe"_s,
            [this](logistics::TfrmEnviarMDFeSEFAZ *w) {
                escolhe(w->cbxFilial, u"001"_s);
                EXPECT_EQ(w->edtProximoMDFe->text(), u"1"_s);
                QTest::mouseClick(w->spbPesquisar, Qt::LeftButton);
                QTest::mouseClick(w->spbTdsBaixo, Qt::LeftButton);
                boxes.clear();
                QTest::mouseClick(w->btnEnviar, Qt::LeftButton);
                EXPECT_EQ(boxes.texts(), QStringList{u"MDFes enviados com sucesso ao SEFAZ!"_s});
            });
        EXPECT_EQ(carga(romId, "MDFE_NUM").toInt(), 1) << said().toStdString();
        rotinaModalLogistica<nfe::TfrmRegistroMDFe>(
            u"Registro MDFe"_s, u"registro_mdfe"_s, [this](nfe::TfrmRegistroMDFe *w) {
                EXPECT_EQ(w->grdPendentes->rowCount(), 1);
                boxes.clear();
                QTest::mouseClick(w->btnRegistrar, Qt::LeftButton);
                EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1),
                          u"Processo de registro finalizado! Verifique o log de cada MDFe!"_s);
            });
        EXPECT_EQ(carga(romId, "MDFE_SITUACAO").toInt(), 6)
            << carga(romId, "MDFE_MOTIVO_RET").toString().toStdString() << " "
            << said().toStdString();
        EXPECT_FALSE(carga(romId, "MDFE_PROTOCOLO").toString().trimmed().isEmpty());
        QStringList damdfe;
        rotinaModalLogistica<logistics::TfrmImpressaoDAMDFe>(
            u"Impressão DAMDFe"_s, u"impressao_damdfe"_s,
            [&damdfe](logistics::TfrmImpressaoDAMDFe *w) {
                EXPECT_EQ(w->edtTotal->text(), u"1"_s);
                report::setPreviewHook([&damdfe](const report::Document &d, const QString &) {
                    damdfe << report::dumpPages(d);
                });
                aciona(w, w->actTela);
                report::setPreviewHook({});
            });
        ASSERT_EQ(damdfe.size(), 1) << said().toStdString();
        for (const QString &linha :
             {u"text Qtd. NFe"_s, u"text %1"_s.arg(notas), u"text DEM1A23"_s,
              u"text CARLOS MOTORISTA DEMO"_s,
              u"text "_s + carga(romId, "MDFE_PROTOCOLO").toString().trimmed()})
            EXPECT_TRUE(damdfe.first().contains(linha)) << linha.toStdString() << " not in\n"
                                                        << damdfe.first().toStdString();
        // The manifest the authority holds carries the value of the load's invoices.
        QSqlQuery p = db().exec(u"SELECT P.PATHXML_MDFEDISTRIBUICAO, R.MDFE_CHAVEACESSO FROM"
                                " LG_ROMANEIO R JOIN NFE_PARAMETROS P ON P.NFE_COD_DIV = R.MDFE_DIV"
                                " WHERE R.COD_EMP = 1 AND R.ROMID = ?"_s,
                                {romId});
        ASSERT_TRUE(p.next());
        QFile xml(p.value(0).toString().trimmed() + u"procMDFe_"_s +
                  p.value(1).toString().trimmed() + u".xml"_s);
        p.finish(); // an open read would hold this connection's view of the rows
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << xml.fileName().toStdString();
        EXPECT_TRUE(xml.readAll().contains("<vCarga>" + valorCarga.toLatin1() + "</vCarga>"));
        rotinaModalLogistica<nfe::TfrmEncerramentoMDFe>(
            u"Encerramento MDFe"_s, u"encerramento_mdfe"_s, [this](nfe::TfrmEncerramentoMDFe *w) {
                ASSERT_EQ(w->grdAutorizados->rowCount(), 1);
                QTest::mouseClick(w->btnTodos, Qt::LeftButton);
                boxes.clear();
                QTest::mouseClick(w->btnEncerrar, Qt::LeftButton);
                EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1),
                          u"Processo concluído! Verifique o log de cada MDFe!"_s);
            });
        EXPECT_EQ(carga(romId, "MDFE_SITUACAO").toInt(), 8)
            << carga(romId, "MDFE_RETORNO_ENCERRAMENTO").toString().toStdString() << " "
            << said().toStdString();
        boxes.clear();
    }

    // "Logística" → "Romaneios" → "Recebimento Romaneio": the day's load; "Alterar", the
    // arrival's odometer; the save refused while no document is conferred; "Ocorrências"
    // confers every document as delivered; "Salvar" receives the load.
    void recebeCarga(int romId)
    {
        auto *rec = abreRotina<TfrmMnuItinerario, logistics::TfrmRecRomaneio>(
            [&] { cabecalhoPrincipal(u"Logística"_s); }, u"Recebimento Romaneio"_s,
            u"recebimento_romaneio"_s);
        ASSERT_NE(rec, nullptr);
        // It opens on the company's latest load.
        ASSERT_EQ(rec->romId(), romId);
        EXPECT_TRUE(rec->isVisible());
        EXPECT_EQ(rec->dbePlaca->text(), u"DEM1A23"_s);
        boxes.clear();
        aciona(rec, rec->Alterar);
        ASSERT_TRUE(rec->alterando()) << said().toStdString();
        digita(rec->dbeKMFim, u"1580"_s);
        aciona(rec, rec->Salvar);
        EXPECT_EQ(boxes.texts(), QStringList{u"Existem pedidos não conferidos"_s});
        boxes.clear();
        QTest::mouseClick(rec->btnOcorrencias, Qt::LeftButton);
        auto *conferencia = rec->findChild<logistics::TfrmOcorrColetivaLg *>();
        ASSERT_NE(conferencia, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(conferencia, u"ocorrencia_coletiva"_s);
        escolhe(conferencia->dblOcorrencia, u"ENTREGUE"_s);
        QTest::mouseClick(conferencia->btnSalvar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_EMP = 1"
                              " AND ROMID = ? AND COD_ORM IS NULL"_s,
                              {romId})
                      .toInt(),
                  0);
        aciona(rec, rec->Salvar);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_FALSE(rec->alterando());
        // Received: the invoices settled by hand or by boleto are left for the cashier ("2").
        EXPECT_EQ(carga(romId, "SITUACAO").toString().trimmed(), u"2"_s) << said().toStdString();
        EXPECT_EQ(carga(romId, "KMFIM").toInt(), 1580);
        boxes.clear();
    }

    // "Fiscal" → "Notas Fiscais" → "Livros e Fechamentos": the entries book composed with the
    // month's entries, then each book of the month printed to the screen; each lists the
    // documents of its side.
    void livrosFiscais(const QStringList &saidas, const QStringList &entradas)
    {
        auto *compo = abreRotina<TF_nf, stock::TfrmAtualizaFiscal>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s); },
            u"Composição Livro de Entradas"_s, u"composicao_livro_entradas"_s);
        ASSERT_NE(compo, nullptr);
        digita(compo->mskDtIni, inicioDoMes().toString(u"ddMMyy"_s));
        digita(compo->mskDtFim, fimDoMes().toString(u"ddMMyy"_s));
        QTest::mouseClick(compo->spbPesquisar, Qt::LeftButton);
        if (compo->notasDisponiveis().RecordCount() > 0)
            QTest::mouseClick(compo->spbTdsBaixo, Qt::LeftButton);
        EXPECT_EQ(compo->notasDisponiveis().RecordCount(), 0) << said().toStdString();
        EXPECT_GE(compo->notasSelecionadas().RecordCount(), entradas.size())
            << said().toStdString();
        EXPECT_NE(compo->lblTotalContabil->text(), u"0,00"_s);

        const struct {
            const char16_t *rotina, *foto;
            const QStringList &documentos;
        } livros[] = {
            {u"Livro de Saidas", u"livro_saidas", saidas},
            {u"Livro de Entradas", u"livro_entradas", entradas},
            {u"Livro de Saidas II", u"livro_saidas_ii", saidas},
            {u"Livro de Entradas II", u"livro_entradas_ii", entradas},
        };
        for (const auto &l : livros) {
            const QString rotina = QString::fromUtf16(l.rotina);
            SCOPED_TRACE(rotina.toStdString());
            auto *w = abreRotina<TF_nf, invoicing::TfrmRelatorioFiscal>(
                [&] { linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s); }, rotina,
                QString::fromUtf16(l.foto));
            ASSERT_NE(w, nullptr);
            w->wwdtpIni->setDate(inicioDoMes());
            w->wwdtpFim->setDate(fimDoMes());
            QStringList mostrados;
            report::setPreviewHook([&mostrados](const report::Document &d, const QString &) {
                mostrados << report::dumpPages(d);
            });
            aciona(w, w->actImprimir);
            report::setPreviewHook({});
            EXPECT_TRUE(boxes.empty()) << said().toStdString();
            ASSERT_EQ(mostrados.size(), 1) << said().toStdString();
            for (const QString &doc : l.documentos)
                EXPECT_TRUE(mostrados.first().contains(doc)) << doc.toStdString() << " not in\n"
                                                             << mostrados.first().toStdString();
        }
    }

    // "Fiscal" → "Obrigações Acessórias" → "SPED" → "Processamento": the month's documents of
    // both branches processed for the SPED files.
    void processaSped()
    {
        auto *w = abreRotina<taxbooks::TfrmMnuObrigAcessorias, taxbooks::TfrmProcessaEFDPISCOFINS>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Obrigações Acessórias"_s); }, u"Processamento"_s,
            u"processamento_sped"_s);
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        ASSERT_EQ(w->chklstFilial->count(), 2);
        marcaLista(w->chklstFilial, {QString()});
        digita(w->mskDtIni, inicioDoMes().toString(u"ddMMyy"_s));
        digita(w->mskDtFim, fimDoMes().toString(u"ddMMyy"_s));
        // The demo products are on the inventory account: no default one is offered (an
        // answer scripted for that question would be left for the next one asked).
        aciona(w, w->actProcessar);
        EXPECT_TRUE(boxes.texts().contains(u"SPED processado com sucesso!"_s))
            << said().toStdString();
        for (const QString &texto : boxes.texts())
            EXPECT_FALSE(texto.startsWith(u"Existem produtos sem"_s)) << texto.toStdString();
        boxes.clear();
    }

    // "… " → "SPED Fiscal": the head office's file of the month, without the inventory.
    void geraSpedFiscal()
    {
        auto *w = abreRotina<taxbooks::TfrmMnuObrigAcessorias, taxbooks::TfrmGeracaoSPEDFISCAL>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Obrigações Acessórias"_s); }, u"SPED Fiscal"_s,
            u"geracao_sped_fiscal"_s);
        ASSERT_NE(w, nullptr);
        escolhe(w->cbbFilial, u"001"_s);
        EXPECT_EQ(w->cbbContabilista->currentText(), QString::fromUtf16(DemoAccountantName));
        EXPECT_EQ(w->edtPathArqSaida->text(), demoTaxFilesFolder());
        w->wwdtpIni->setDate(inicioDoMes());
        w->wwdtpFim->setDate(fimDoMes());
        if (w->marcado(u"H005"_s))
            for (int i = 0; i < w->chklstRegistros->count(); ++i)
                if (w->chklstRegistros->item(i)->text().startsWith(u"H005"_s))
                    w->chklstRegistros->item(i)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(w->marcado(u"H005"_s));
        QTest::mouseClick(w->btnGerar, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{u"Arquivo Gerado com Sucesso! Verifique os arquivos"
                                             " de saída em "_s +
                                             demoTaxFilesFolder()})
            << logDeErros(u"ERRO.txt"_s).toStdString();
        boxes.clear();
        confereComGolden(QDir(demoTaxFilesFolder()).filePath(u"SPED.TXT"_s),
                         u"dia_sped_fiscal.txt"_s);
    }

    // "… " → "EFD Contribuições": both branches' file of the month.
    void geraEfdContribuicoes()
    {
        auto *w = abreRotina<taxbooks::TfrmMnuObrigAcessorias, taxbooks::TfrmGeracaoEFDPISCOFINS>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Obrigações Acessórias"_s); },
            u"EFD Contribuições"_s, u"geracao_efd_contribuicoes"_s);
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        ASSERT_EQ(w->chklstFilial->count(), 2);
        marcaLista(w->chklstFilial, {QString()});
        escolhe(w->cbbContabilista, QString::fromUtf16(DemoAccountantName));
        digita(w->mskDtIni, inicioDoMes().toString(u"ddMMyy"_s));
        digita(w->mskDtFim, fimDoMes().toString(u"ddMMyy"_s));
        EXPECT_EQ(w->edtPathArqSaida->text(), demoTaxFilesFolder());
        aciona(w, w->actGerar);
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Verifique os arquivos de saída em "_s + demoTaxFilesFolder()});
        boxes.clear();
        confereComGolden(QDir(demoTaxFilesFolder()).filePath(u"SPEDContribuicoes.txt"_s),
                         u"dia_efd_contribuicoes.txt"_s);
    }

    // "Fiscal" → "Obrigações Acessórias" → "Sintegra" → "Conv. 57/95 - Sintegra": the head
    // office's file of the month, with its contact.
    void geraSintegra()
    {
        auto *w = abreRotina<taxbooks::TfrmMnuObrigAcessorias, taxbooks::TfrmConv5795Sint>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Obrigações Acessórias"_s); },
            u"Conv. 57/95 - Sintegra"_s, u"sintegra"_s);
        ASSERT_NE(w, nullptr);
        const QString arquivo = QDir(demoTaxFilesFolder()).filePath(u"SINTEGRA.TXT"_s);
        w->dtpDtIni->setDate(inicioDoMes());
        w->dtpDtFim->setDate(fimDoMes());
        escolhe(w->dblckFilial, u"001"_s);
        digita(w->edtArqSaida, arquivo);
        QTabWidget *paginas = w->pgcPrincipal;
        QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {},
                          paginas->tabBar()->tabRect(1).center());
        ASSERT_EQ(paginas->currentIndex(), 1);
        tarvo::testing::expectFitsClerkScreens(w, u"sintegra_registros"_s);
        digita(w->edtContato, u"CONTADORA DEMONSTRACAO"_s);
        aciona(w, w->actGerSin);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_TRUE(QFile::exists(arquivo)) << w->retDesc->toPlainText().toStdString();
        confereComGolden(arquivo, u"dia_sintegra.txt"_s);
    }
};

} // namespace
} // namespace tarvo::shell::testing
