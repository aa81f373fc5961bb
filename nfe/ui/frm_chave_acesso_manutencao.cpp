#include "nfe/ui/frm_chave_acesso_manutencao.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "nfe/nfe_util_2g.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

constexpr int kChaveGerada = 5601;

// The edits take digits alone, as typed.
QLineEdit *campoNumerico(QWidget *parent, const char *nome, int tamanho)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

bool cnpjValido(const QString &cnpj)
{
    try {
        return cnpj.size() == 14 && TF_controlbd::cgc(cnpj);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

TfrmChaveAcessoManutencao::TfrmChaveAcessoManutencao(QWidget *parent) : TfrmTempNewForm(parent)
{
    setObjectName(QStringLiteral("frmChaveAcessoManutencao"));
    setWindowTitle(Caption());

    auto *corpo = new QVBoxLayout(body());
    auto *grade = new QGridLayout;
    edtCNPJ = campoNumerico(body(), "edtCNPJ", 14);
    edtNFIni = campoNumerico(body(), "edtNFIni", 9);
    edtNFFim = campoNumerico(body(), "edtNFFim", 9);
    edtMes = campoNumerico(body(), "edtMes", 2);
    edtAno = campoNumerico(body(), "edtAno", 2);
    edtSerie = campoNumerico(body(), "edtSerie", 3);
    grade->addWidget(new QLabel(lit("CNPJ - Emissor"), body()), 0, 0);
    grade->addWidget(edtCNPJ, 1, 0);
    grade->addWidget(new QLabel(lit("Intervalo de Notas"), body()), 0, 1, 1, 2);
    grade->addWidget(edtNFIni, 1, 1);
    grade->addWidget(edtNFFim, 1, 2);
    grade->addWidget(new QLabel(lit("Mês (MM)"), body()), 0, 3);
    grade->addWidget(edtMes, 1, 3);
    grade->addWidget(new QLabel(lit("Ano (AA)"), body()), 0, 4);
    grade->addWidget(edtAno, 1, 4);
    grade->addWidget(new QLabel(lit("Série"), body()), 0, 5);
    grade->addWidget(edtSerie, 1, 5);
    btnGerar = new QPushButton(lit("Gerar Chaves"), body());
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    bntLimpar = new QPushButton(lit("Limpar"), body());
    bntLimpar->setObjectName(QStringLiteral("bntLimpar"));
    grade->addWidget(btnGerar, 1, 6);
    grade->addWidget(bntLimpar, 1, 7);
    corpo->addLayout(grade);
    mmNotas = new QPlainTextEdit(body());
    mmNotas->setObjectName(QStringLiteral("mmNotas"));
    mmNotas->setLineWrapMode(QPlainTextEdit::NoWrap);
    corpo->addWidget(mmNotas, 1);

    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(bntLimpar, &QPushButton::clicked, this, [this] { bntLimparClick(); });
    resize(760, 420);
}

TfrmChaveAcessoManutencao::~TfrmChaveAcessoManutencao() = default;

QString TfrmChaveAcessoManutencao::Caption()
{
    return lit(":: Chave de Acesso - Manutenção ::");
}

bool TfrmChaveAcessoManutencao::ValidaCamposChave()
{
    const auto recusa = [](const char *texto, QLineEdit *campo) {
        MensagemSistema(lit(texto), QStringLiteral("I"));
        campo->setFocus();
        return false;
    };
    if (!cnpjValido(edtCNPJ->text()))
        return recusa("CNPJ inválido.", edtCNPJ);
    if (edtNFIni->text().isEmpty())
        return recusa("Informe a numeração inicial.", edtNFIni);
    if (edtNFFim->text().isEmpty())
        return recusa("Informe a numeração final.", edtNFFim);
    if (edtNFFim->text().toLongLong() < edtNFIni->text().toLongLong())
        return recusa("Numeração inicial deve ser menor que a final.", edtNFIni);
    if (edtMes->text().isEmpty())
        return recusa("Informe o mês de emissão.", edtMes);
    if (edtAno->text().isEmpty())
        return recusa("Informe o ano de emissão.", edtAno);
    if (edtAno->text().toInt() >= 100)
        return recusa("Ano inválido, usar dois dígitos para indicação.", edtAno);
    if (edtMes->text().toInt() >= 100)
        return recusa("Mês inválido.", edtMes);
    if (edtSerie->text().isEmpty())
        return recusa("Informe a série utilizada na emissão", edtSerie);
    if (edtSerie->text().toInt() < 0)
        return recusa("Série inválida.", edtSerie);
    return true;
}

QString TfrmChaveAcessoManutencao::GeraChaveNota(const QString &cnpj, const QString &nota,
                                                 const QString &serie, const QString &mes,
                                                 const QString &ano)
{
    std::unique_ptr<NFe_Util_2G_Interface> util = CoUtil();
    // Each part at the key's width, so that a month typed "3" gives the key of "03".
    const QString mesChave = mes.rightJustified(2, u'0');
    const QString anoChave = ano.rightJustified(2, u'0');
    const QString serieChave = serie.rightJustified(3, u'0');
    const QString notaChave = nota.rightJustified(9, u'0');
    QString mensagem, cNF, cDV, chave;
    int status = 0;
    util->GeraChaveAcesso2G(QStringLiteral("35"), anoChave, mesChave, cnpj, QStringLiteral("55"),
                            serieChave, notaChave, QStringLiteral("1"), cnpj, mensagem, cNF, cDV,
                            chave, status);
    if (status == kChaveGerada)
        return lit("Nota Fiscal: ") + nota + lit(", Chave de Acesso: ") + chave;
    return lit("Processo de Geração falhou ") + mensagem;
}

void TfrmChaveAcessoManutencao::btnGerarClick()
{
    if (!ValidaCamposChave())
        return;
    const qint64 inicial = edtNFIni->text().toLongLong();
    const qint64 final = edtNFFim->text().toLongLong();
    try {
        for (qint64 nota = inicial; nota <= final; ++nota)
            mmNotas->appendPlainText(GeraChaveNota(edtCNPJ->text(), QString::number(nota),
                                                   edtSerie->text(), edtMes->text(),
                                                   edtAno->text()));
    } catch (const std::exception &e) {
        // The lines already made stay.
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
}

void TfrmChaveAcessoManutencao::bntLimparClick()
{
    mmNotas->clear();
}

} // namespace tarvo::nfe
