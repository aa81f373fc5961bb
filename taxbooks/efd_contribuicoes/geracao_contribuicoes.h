#pragma once

// What the EFD Contribuições window does without widgets: its record selection and the rules
// that keep entries selected, the checks before a run, and the run itself as a job with the
// outcome the window reports.

#include "taxbooks/efd_contribuicoes/parametros_geracao.h"

#include <QPair>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd_contribuicoes {

// The 23 entries of the record selection in the mode; `aposTroca` gives the texts shown after
// a change of mode (the form's first documental list spells a few of them otherwise).
QStringList itensRegistros(ModoGeracao modo, bool aposTroca);
// The forced selection, applied after every click on a check box of either list.
void aplicaSelecaoForcada(QList<bool> &selecao, ModoGeracao modo);

// The first and last day of the month of `dia`: the file always covers the whole month.
QPair<QDate, QDate> mesDaGeracao(const QDate &dia);

// The company's NF_PARAM_EFDPISCOFINS.TMP_TIME_OUT; 90 when 0 or less.
int ObtemTempoLimiteContribuicoes(db::Database &db, int empresa);
// The company's layout version (VERSAO_LAYOUT read as an integer, 0 when not set).
int VersaoLeiauteContribuicoes(db::Database &db, int empresa);
bool existeParametrizacao(db::Database &db, int empresa);
// The chosen accountant's output folder.
QString pastaContabilista(db::Database &db, int empresa, const QString &nome);

// Messages of the window's checks, as shown.
QString mensagemSemParametrizacao();
QString mensagemFilialNaoSelecionada();
QString mensagemReciboAnterior();
QString perguntaSubstituirArquivo(const QString &pasta);
QString perguntaSemMovimento();
QString mensagemLeiauteNaoSuportado(int versao);
// Whether the previous receipt suits the bookkeeping type: 41 characters for a rectifying file.
bool reciboAnteriorValido(int tipoEscrituracao, const QString &recibo);

QString nomeArquivoContribuicoes(); // "SPEDContribuicoes.txt"
QString nomeErros();                // "ERRO.txt"

struct DesfechoContribuicoes {
    enum class Estado { Gerado, ComErros, Falhou, Cancelado };
    Estado estado = Estado::Gerado;
    QString mensagem; // a failure's message (kind "E", or "I" for the layout)
    bool informacao = false;
    bool falhaInicio = false; // Inicia_SPED refused the folder
    QStringList erros;        // the lines of "ERRO.txt"
};

// The run for the company's layout (5 or 6), with or without movement, as a job: an unsupported
// layout is refused with a message naming it; a failed search ends the run with "Erro gerar
// arquivo SPED! Msg Org: …" ("… - Sem movimento! …" without movement). The file is written
// under a temporary name and takes its name only after a run without refusal; a run with a
// refusal leaves "ERRO.txt" naming each refused record and no file.
DesfechoContribuicoes GeraArquivoContribuicoes(db::Database &db, TParamGeracao &param, int versao,
                                               bool comMovimento);

} // namespace tarvo::taxbooks::efd_contribuicoes
