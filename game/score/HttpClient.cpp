/*
 * Each HttpClient makes its own AsyncHttpClient when built, and get and post pass each request
 * straight to it.
 */
#include "game/score/HttpClient.h"

#include "game/score/AsyncHttpClient.h"

namespace score {

HttpClient::HttpClient() : client(std::make_shared<AsyncHttpClient>()) {}

void HttpClient::get(const HttpRequest& request) { client->get(request); }

void HttpClient::post(const HttpRequest& request) { client->post(request); }

}  // namespace score
