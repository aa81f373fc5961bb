// The assistant's work: the title search, the conciliation file and its final date, and the
// generation with its log and step list.

#include "receivables/ui/frm_integra_serasa.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/timed_step.h"
#include "receivables/serasa_conciliacao.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QString texto(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

bool temData(const QDateEdit *d)
{
    return d->date().isValid() && d->date() != d->minimumDate();
}

} // namespace

// --- The normal remittance's search.

void TfrmIntegraSERASA::cxbtnBuscaTitulosClick()
{
    if (!temData(dtpInicial) || !temData(dtpFinal)) {
        MensagemSistema(apelido() + u", é obrigatório informar um período para busca dos"
                                    " títulos!"_s,
                        u"I"_s);
        MarcaCamposObrigatorios();
        return;
    }
    lblObrigatorioPeriodo->setVisible(false);
    QList<TituloSerasa> achados;
    try {
        achados =
            BuscaTitulosRemessaNormal(db_, db::currentCompany(), filialEscolhida(),
                                      dtpInicial->date(), dtpFinal->date(), parametro_.tipoCli);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    titulos_ = achados;
    if (titulos_.isEmpty())
        MensagemSistema(apelido() + u", não há Títulos para o período selecionado! Por favor,"
                                    " tente novamente."_s,
                        u"I"_s);
    mostraTitulos(grdTitulos, false);
}

void TfrmIntegraSERASA::mostraTitulos(QTableWidget *grade, bool conciliacao)
{
    const QString cnpj =
        CnpjFilial(db_, db::currentCompany(), conciliacao ? filialConc_ : filialEscolhida());
    grade->setRowCount(int(titulos_.size()));
    for (int r = 0; r < titulos_.size(); ++r) {
        const TituloSerasa &t = titulos_[r];
        QStringList celulas{QString::number(t.codDiv),
                            t.nomeCliente,
                            QString::number(t.titulo),
                            QString::number(t.parcela),
                            t.tipo,
                            t.serie,
                            formatFloat(u"#,##0.00"_s, t.vrTitulo),
                            texto(t.dtEmissao),
                            texto(t.dtVencimento),
                            texto(t.dtPagto)};
        if (conciliacao)
            celulas << texto(t.dtPgtoSerasa);
        const int primeira = conciliacao ? 1 : 0;
        for (int c = 0; c < celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(celulas[c]);
            if (c >= 2 && c <= 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The branch's own customers are shown, but left out of the file.
            if (!conciliacao && t.cnpjCliente == cnpj)
                item->setForeground(Qt::red);
            grade->setItem(r, c + primeira, item);
        }
        if (conciliacao) {
            auto *marca = new QTableWidgetItem(t.divergente);
            marca->setBackground(t.divergente == u"S"_s ? QColor(0xd0, 0x20, 0x20)
                                                        : QColor(0x2e, 0x9e, 0x2e));
            grade->setItem(r, 0, marca);
        }
    }
    grade->resizeColumnsToContents();
}

bool TfrmIntegraSERASA::saiPesquisa()
{
    if (titulos_.isEmpty()) {
        MensagemSistema(apelido() + u", não há títulos para geração do Arquivo!"_s, u"I"_s);
        MarcaCamposObrigatorios();
        return false;
    }
    periodoIni_ = dtpInicial->date();
    periodoFim_ = dtpFinal->date();
    edtPeriodoIni->setText(dtpInicial->text());
    edtPeriodoFim->setText(dtpFinal->text());
    edtFilial->setText(cbbFilial->currentText());
    return true;
}

// --- The conciliation.

void TfrmIntegraSERASA::cxbtnUploadConcClick()
{
    QString arquivo;
    try {
        ui::PedidoArquivo pedido;
        pedido.tipo = ui::PedidoArquivo::Tipo::Abrir;
        pedido.filtro = u"Arquivo de Conciliação SERASA (*.txt)"_s;
        pedido.inicio = parametro_.dirArqConc;
        arquivo = ui::EscolheArquivo(pedido);
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao abrir o arquivo!\nMsg.Original: "_s + e.message(), u"E"_s);
        return;
    }
    if (!arquivo.isEmpty())
        LeArquivoConciliacao(arquivo);
}

bool TfrmIntegraSERASA::LeArquivoConciliacao(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return true;
    // The whole file is checked before any title is looked up: a failure loads nothing.
    titulos_.clear();
    grdConciliacao->setRowCount(0);
    LeituraConciliacao l;
    try {
        l = receivables::LeArquivoConciliacao(db_, db::currentCompany(), arquivo);
    } catch (const ErroPesquisaConciliacao &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    } catch (const Error &e) {
        MensagemSistema(u"Não foi possível realizar a leitura do arquivo selecionado!\n"
                        "Msg.Original: "_s +
                            e.message(),
                        u"E"_s);
        return false;
    }
    titulos_ = l.titulos;
    filialConc_ = l.filial;
    dataFinalConc_ = texto(l.dataFinal);
    if (l.filial != 0)
        parametro_ = LeParametroSerasa(db_, db::currentCompany(), l.filial);
    if (!l.aviso.isEmpty())
        MensagemSistema(l.aviso, u"I"_s);
    lblObrigatorioConc->setVisible(false);
    mostraTitulos(grdConciliacao, true);
    return true;
}

bool TfrmIntegraSERASA::saiConciliacao()
{
    if (titulos_.isEmpty()) {
        MensagemSistema(apelido() + u", não há títulos para geração do Arquivo!"_s, u"I"_s);
        MarcaCamposObrigatorios();
        return false;
    }
    if (pnlDataConc->isVisible()) {
        cxbtnOKDataClick();
        return false;
    }
    const QDate final = QDate::fromString(dataFinalConc_, u"dd/MM/yyyy"_s);
    if (final.isValid()) {
        dtnDataFinal->setSelectedDate(final);
    } else {
        MensagemSistema(u"Falha ao receber a data do Arquivo de Conciliação do SERASA Experian!"
                        " Inserindo data atual..."_s +
                            dataFinalConc_,
                        u"E"_s);
        dtnDataFinal->setSelectedDate(QDate::currentDate());
    }
    pnlDataConc->setVisible(true);
    edtFilial->setText(cbbFilial->currentText());
    return false;
}

void TfrmIntegraSERASA::cxbtnOKDataClick()
{
    const QString escolhida = texto(dtnDataFinal->selectedDate());
    if (escolhida != dataFinalConc_) {
        MensagemSistema(u"A data final original do arquivo de Conciliação é de "_s +
                            dataFinalConc_ + u", e acaba de ser alterada para "_s + escolhida +
                            u"!\nAo realizar essa operação, tenha certeza da alteração realizada"
                            " para que não hajam problemas de Integração com o SERASA"
                            " Experian."_s,
                        u"I"_s);
        dataFinalConc_ = escolhida;
    }
    periodoFim_ = QDate::fromString(dataFinalConc_, u"dd/MM/yyyy"_s);
    periodoIni_ = InicioPeriodoConciliacao(periodoFim_, parametro_.periodoArq);
    edtPeriodoIni->setText(texto(periodoIni_));
    edtPeriodoFim->setText(texto(periodoFim_));
    edtFilial->setText(cbbFilial->currentText());
    pnlDataConc->setVisible(false);
    goTo(pgGeracao, false);
}

// --- The generation.

void TfrmIntegraSERASA::log(const QString &linha)
{
    mmLog->appendPlainText(linha);
}

void TfrmIntegraSERASA::marcaPasso(int passo, const QString &estado)
{
    static const QStringList nomes{u"Iniciando geração do Arquivo"_s,
                                   u"Gravando os dados dos títulos"_s,
                                   u"Finalizando a geração do Arquivo"_s};
    QListWidgetItem *item = lstPassos->item(passo);
    item->setData(Qt::UserRole, estado);
    const QString marca = estado == u"atual"_s    ? u"► "_s
                          : estado == u"feito"_s  ? u"✔ "_s
                          : estado == u"falhou"_s ? u"✖ "_s
                                                  : QString();
    item->setText(marca + nomes[passo]);
    item->setForeground(estado == u"falhou"_s ? QColor(Qt::red) : QColor(Qt::black));
}

void TfrmIntegraSERASA::registraErroGeracao(const QString &mensagem, int passo)
{
    log(u"ATENÇÃO! Ocorreram erros durante o processo de Geração do Arquivo!"_s);
    log(mensagem);
    marcaPasso(passo, u"falhou"_s);
    cancelButton()->setEnabled(true);
    btnImprimir->setEnabled(true);
    MensagemSistema(nomeUsuario() +
                        u", ATENÇÃO! Ocorreram erros durante o processo de Geração do Arquivo. "
                        "Salve esta mensagem e o log de Geração e entre em contato com o suporte"
                        " técnico!\nMsg.Original: "_s +
                        mensagem,
                    u"E"_s);
}

void TfrmIntegraSERASA::GeraArquivo()
{
    const bool conciliacao = rdbConciliacao->isChecked();
    mmLog->clear();
    for (int p = 0; p < 3; ++p)
        marcaPasso(p, QString());
    setNextEnabled(pgGeracao, false);
    cancelButton()->setEnabled(false);
    btnImprimir->setEnabled(false);
    ui::AguardaPasso(1000);
    GeracaoSerasa g;
    g.empresa = db::currentCompany();
    g.filial = conciliacao ? filialConc_ : filialEscolhida();
    g.conciliacao = conciliacao;
    g.inicio = periodoIni_;
    g.fim = periodoFim_;
    g.usuario = UsuarioAtual();
    g.apelido = apelido();
    g.agora = QDateTime::currentDateTime();
    if (LeParametroSerasa(db_, g.empresa, g.filial).dirArqRemessa.isEmpty()) {
        MensagemSistema(msgSemDiretorio(), u"I"_s);
        cancelButton()->setEnabled(true);
        return;
    }
    log(u" Filial "_s + edtFilial->text() + u","_s + u" data "_s + texto(QDate::currentDate()));
    log(u"Iniciando geração do Arquivo..."_s);
    marcaPasso(0, u"atual"_s);
    g.passoConcluido = [this](PassoSerasa passo) {
        if (passo == PassoSerasa::Gravacao) {
            log(u"OK!"_s);
            log(u"Dados gravados com sucesso!"_s);
            marcaPasso(0, u"feito"_s);
            marcaPasso(1, u"atual"_s);
            ui::AguardaPasso(2000);
            log(u"Escrevendo arquivo..."_s);
        } else if (passo == PassoSerasa::Arquivo) {
            marcaPasso(1, u"feito"_s);
            marcaPasso(2, u"atual"_s);
        }
    };
    try {
        resultado_ = GeraArquivoSerasa(db_, g, titulos_);
    } catch (const ErroGeracaoSerasa &e) {
        switch (e.passo()) {
        case PassoSerasa::Transacao:
            MensagemSistema(e.message(), u"E"_s);
            cancelButton()->setEnabled(true);
            break;
        case PassoSerasa::Gravacao:
            registraErroGeracao(e.message(), 0);
            break;
        case PassoSerasa::Arquivo:
            registraErroGeracao(e.message(), 1);
            break;
        case PassoSerasa::Conclusao:
            for (int p = 0; p < 3; ++p)
                marcaPasso(p, u"falhou"_s);
            MensagemSistema(e.message(), u"E"_s);
            cancelButton()->setEnabled(true);
            break;
        }
        return;
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        cancelButton()->setEnabled(true);
        return;
    }
    if (resultado_.semDiretorio) {
        MensagemSistema(msgSemDiretorio(), u"I"_s);
        cancelButton()->setEnabled(true);
        return;
    }
    log(u"OK!"_s);
    log(u"Arquivo gerado e gravado com sucesso!"_s);
    ui::AguardaPasso(2000);
    log(u"Geração concluída!"_s);
    for (int p = 0; p < 3; ++p)
        marcaPasso(p, u"feito"_s);
    setNextEnabled(pgGeracao, true);
    cancelButton()->setEnabled(true);
    btnImprimir->setEnabled(true);
}

void TfrmIntegraSERASA::btnImprimirClick()
{
    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    const report::Font titulo = report::reportFont(11, true);
    const report::Font normal = report::reportFont(9);
    r.pageHeader()
        .height(36)
        .text(0, 0, u":: ERP - Tarvo ::"_s, titulo)
        .text(0, 6, u"Reciprocidade de Dados - Log de Geração Arquivo Remessa Normal"_s, titulo)
        .text(0, 13,
              u"Data/Hora Emissão : "_s +
                  QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s),
              normal)
        .text(0, 17.5, u"Usuário Emissão   : "_s + nomeUsuario(), normal)
        .pageNumber(0, 22, 80, u"Página            : %1"_s, report::Align::Left, normal)
        .text(0, 26.5, u"Filial : "_s + edtFilial->text(), normal)
        .text(0, 31, u"Período: "_s + edtPeriodoIni->text() + u" à "_s + edtPeriodoFim->text(),
              normal);
    r.detail().memo(0, 0, largura, u"LOG"_s, normal);
    report::ReportRun run(r);
    run.addRow({{u"LOG"_s, mmLog->toPlainText()}});
    report::ShowPreview(run.finish(), windowTitle(), this);
}

} // namespace tarvo::receivables
